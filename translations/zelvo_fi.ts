<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi">
<context>
    <name>AppSettings</name>
    <message>
        <location filename="../scenes/AppSettings.qml" line="32"/>
        <source>The study&apos;s server refused the settings file (%1)</source>
        <translation>Tutkimuksen palvelin hylkäsi asetustiedoston (%1)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="33"/>
        <source>The study&apos;s server refused the data file (%1)</source>
        <translation>Tutkimuksen palvelin hylkäsi datatiedoston (%1)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="34"/>
        <source>The study&apos;s server refused the log file (%1)</source>
        <translation>Tutkimuksen palvelin hylkäsi lokitiedoston (%1)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="37"/>
        <source>The study&apos;s server refused the settings file: too large (413)</source>
        <translation>Tutkimuksen palvelin hylkäsi asetustiedoston: liian suuri (413)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="38"/>
        <source>The study&apos;s server refused the data file: too large (413)</source>
        <translation>Tutkimuksen palvelin hylkäsi datatiedoston: liian suuri (413)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="39"/>
        <source>The study&apos;s server refused the log file: too large (413)</source>
        <translation>Tutkimuksen palvelin hylkäsi lokitiedoston: liian suuri (413)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="45"/>
        <source>The study&apos;s server could not be reached</source>
        <translation>Tutkimuksen palvelimeen ei saatu yhteyttä</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="46"/>
        <source>The upload could not be started</source>
        <translation>Lähetystä ei voitu aloittaa</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="47"/>
        <source>The study&apos;s server did not answer in time</source>
        <translation>Tutkimuksen palvelin ei vastannut ajoissa</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="48"/>
        <source>There was no log file to send</source>
        <translation>Lähetettävää lokitiedostoa ei ollut</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="49"/>
        <source>The log file had no lines to send</source>
        <translation>Lokitiedostossa ei ollut lähetettäviä rivejä</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="66"/>
        <location filename="../scenes/AppSettings.qml" line="124"/>
        <location filename="../scenes/AppSettings.qml" line="185"/>
        <source>Settings</source>
        <translation>Asetukset</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="144"/>
        <source>Sensors</source>
        <translation>Anturit</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="155"/>
        <source>Sensor settings</source>
        <translation>Anturiasetukset</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="197"/>
        <source>Household</source>
        <translation>Kotitalous</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="202"/>
        <source>People living here</source>
        <translation>Asukkaita</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="261"/>
        <source>Research data</source>
        <translation>Tutkimusdata</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="266"/>
        <source>Send the data every day</source>
        <translation>Lähetä tiedot joka päivä</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="274"/>
        <source>Include the app&apos;s log</source>
        <translation>Liitä mukaan sovelluksen loki</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="282"/>
        <source>Send the data now</source>
        <translation>Lähetä tiedot nyt</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="292"/>
        <source>Last sent: %1</source>
        <translation>Viimeksi lähetetty: %1</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="293"/>
        <source>Not sent since the app started</source>
        <translation>Ei lähetetty sovelluksen käynnistyksen jälkeen</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="304"/>
        <source>Last error: %1</source>
        <translation>Viimeisin virhe: %1</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="314"/>
        <source>Hide what is sent</source>
        <translation>Piilota lähetettävät</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="314"/>
        <source>What is sent?</source>
        <translation>Mitä lähetetään?</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="333"/>
        <source>Preparing the files…</source>
        <translation>Tiedostoja valmistellaan…</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="341"/>
        <source>The upload service is not available.</source>
        <translation>Lähetyspalvelu ei ole käytettävissä.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="421"/>
        <source>About</source>
        <translation>Tietoja</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="430"/>
        <source>Zelvo keeps your household company and shows how it is doing. It is part of a research project on home energy use: &lt;a href=&quot;https://zelvo.example/research&quot;&gt;read about the research&lt;/a&gt; or &lt;a href=&quot;https://zelvo.example/contact&quot;&gt;contact us&lt;/a&gt;.</source>
        <translation>Zelvo pitää kotitaloudellesi seuraa ja näyttää, miten se voi. Se on osa kotien energiankäytön tutkimushanketta: &lt;a href=&quot;https://zelvo.example/research&quot;&gt;lue tutkimuksesta&lt;/a&gt; tai &lt;a href=&quot;https://zelvo.example/contact&quot;&gt;ota yhteyttä&lt;/a&gt;.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="436"/>
        <source>About the app</source>
        <translation>Tietoja sovelluksesta</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="220"/>
        <source>When the mascot reacts</source>
        <translation>Milloin maskotti reagoi</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="57"/>
        <source>%1 MB</source>
        <translation>%1 Mt</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="58"/>
        <source>%1 kB</source>
        <translation>%1 kt</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="67"/>
        <source>Readings</source>
        <translation>Lukemat</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="68"/>
        <source>The app&apos;s log</source>
        <translation>Sovelluksen loki</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="236"/>
        <source>Cold below</source>
        <translation>Kylmä alle</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="236"/>
        <location filename="../scenes/AppSettings.qml" line="237"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="237"/>
        <source>Hot above</source>
        <translation>Kuuma yli</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="238"/>
        <source>High power use</source>
        <translation>Suuri sähkönkulutus</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="238"/>
        <location filename="../scenes/AppSettings.qml" line="239"/>
        <location filename="../scenes/AppSettings.qml" line="246"/>
        <location filename="../scenes/AppSettings.qml" line="247"/>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="239"/>
        <source>Very high power</source>
        <translation>Erittäin suuri sähkö</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="240"/>
        <source>High water use</source>
        <translation>Suuri vedenkulutus</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="240"/>
        <location filename="../scenes/AppSettings.qml" line="241"/>
        <source>l/h</source>
        <translation>l/h</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="241"/>
        <source>Very high water use</source>
        <translation>Erittäin suuri vesi</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="242"/>
        <source>Much trash</source>
        <translation>Paljon roskia</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="242"/>
        <location filename="../scenes/AppSettings.qml" line="243"/>
        <source>per day</source>
        <translation>päivässä</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="243"/>
        <source>Very much trash</source>
        <translation>Hyvin paljon roskia</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="244"/>
        <source>Lights on above</source>
        <translation>Valot päällä yli</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="244"/>
        <location filename="../scenes/AppSettings.qml" line="245"/>
        <source>lx</source>
        <translation>lx</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="245"/>
        <source>All lights on above</source>
        <translation>Kaikki valot yli</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="246"/>
        <source>Power of a lamp</source>
        <translation>Lampun teho</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="247"/>
        <source>Power, all lamps</source>
        <translation>Teho, kaikki lamput</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="77"/>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="395"/>
        <source>Show the text</source>
        <translation>Näytä teksti</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="78"/>
        <source>Show the text of %1</source>
        <translation>Näytä teksti: %1</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="408"/>
        <source>The app&apos;s log is not included.</source>
        <translation>Sovelluksen lokia ei lähetetä.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="409"/>
        <source>The app&apos;s log is included.</source>
        <translation>Sovelluksen loki lähetetään mukana.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="410"/>
        <source>The app&apos;s log would be included, but there is none to send yet.</source>
        <translation>Sovelluksen loki lähetettäisiin, mutta lähetettävää ei vielä ole.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="437"/>
        <source>Zelvo keeps your household company and shows how it is doing. It is part of a research project on home energy use.</source>
        <translation>Zelvo pitää kotitaloudellesi seuraa ja näyttää, miten se voi. Se on osa kotien energiankäytön tutkimushanketta.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="454"/>
        <source>Read about the research</source>
        <translation>Lue tutkimuksesta</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="459"/>
        <source>Contact us</source>
        <translation>Ota yhteyttä</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="528"/>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="582"/>
        <source>Virhe</source>
        <translation>Virhe</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="583"/>
        <source>Lähettäminen epäonnistui. Kokeile myöhemmin uudelleen.</source>
        <translation>Lähettäminen epäonnistui. Kokeile myöhemmin uudelleen.</translation>
    </message>
</context>
<context>
    <name>AppWindow</name>
    <message>
        <location filename="../shell/AppWindow.qml" line="15"/>
        <source>Zelvo</source>
        <translation>Zelvo</translation>
    </message>
    <message>
        <location filename="../shell/AppWindow.qml" line="34"/>
        <source>Zelvo is listening to the home&apos;s sensors</source>
        <translation>Zelvo kuuntelee kodin antureita</translation>
    </message>
</context>
<context>
    <name>BackButton</name>
    <message>
        <location filename="../objects/BackButton.qml" line="18"/>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <location filename="../scenes/Charts.qml" line="20"/>
        <source>Temperature</source>
        <translation>Lämpötila</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="20"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="21"/>
        <source>Electricity</source>
        <translation>Sähkö</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="22"/>
        <source>Water</source>
        <translation>Vesi</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="23"/>
        <source>Trash</source>
        <translation>Jäte</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="24"/>
        <source>Light</source>
        <translation>Valo</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="24"/>
        <source>lx</source>
        <translation>lx</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="27"/>
        <source>6 h</source>
        <translation>6 h</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="27"/>
        <source>the last 6 hours</source>
        <translation>viimeiset 6 tuntia</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="28"/>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="28"/>
        <source>the last 24 hours</source>
        <translation>viimeiset 24 tuntia</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="29"/>
        <source>3 days</source>
        <translation>3 vrk</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="29"/>
        <source>the last 3 days</source>
        <translation>viimeiset 3 vuorokautta</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="30"/>
        <source>Week</source>
        <translation>Viikko</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="30"/>
        <source>the last week</source>
        <translation>viimeinen viikko</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="31"/>
        <source>30 days</source>
        <translation>30 vrk</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="31"/>
        <source>the last 30 days</source>
        <translation>viimeiset 30 vuorokautta</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="37"/>
        <source>%1: no readings</source>
        <translation>%1: ei lukemia</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="38"/>
        <source>%1: %2 to %3</source>
        <translation>%1: %2–%3</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="46"/>
        <source>cold</source>
        <translation>kylmä</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="46"/>
        <source>hot</source>
        <translation>kuuma</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="147"/>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="282"/>
        <source>%1 over %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="415"/>
        <source>Choose a span above to see how it went.</source>
        <translation>Valitse ajanjakso yltä, niin näet miten on mennyt.</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="416"/>
        <source>No readings of this kind in this span yet.</source>
        <translation>Tältä ajalta ei ole vielä lukemia.</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="21"/>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="12"/>
        <source>History</source>
        <translation>Historia</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="22"/>
        <source>l/h</source>
        <translation>l/h</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="23"/>
        <source>kg/d</source>
        <translation>kg/vrk</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="298"/>
        <source>dashed: so far</source>
        <translation>katkoviiva: tähän asti</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <location filename="../objects/MessageBox.qml" line="15"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <location filename="../scenes/Monitor.qml" line="247"/>
        <source>Pet the mascot</source>
        <translation>Silitä maskottia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="437"/>
        <source>Indoors now</source>
        <translation>Sisällä nyt</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="438"/>
        <source>Temperature history</source>
        <translation>Lämpötilan historia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="442"/>
        <source>0 °C</source>
        <translation>0 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="448"/>
        <source>Electricity now</source>
        <translation>Sähkö nyt</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="449"/>
        <source>Electricity history</source>
        <translation>Sähkön historia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="459"/>
        <source>Water now</source>
        <translation>Vesi nyt</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="460"/>
        <source>Water history</source>
        <translation>Veden historia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="470"/>
        <source>Trash per day</source>
        <translation>Roskia päivässä</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="471"/>
        <source>Trash history</source>
        <translation>Jätteen historia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="475"/>
        <source>0 kg</source>
        <translation>0 kg</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="481"/>
        <source>Light now</source>
        <translation>Valo nyt</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="482"/>
        <source>Light history</source>
        <translation>Valon historia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="486"/>
        <source>0 lux</source>
        <translation>0 luksia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="527"/>
        <source>Not listening for sensors: port %1 is in use</source>
        <translation>Anturit eivät kuulu: portti %1 on varattu</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="638"/>
        <source>History</source>
        <translation>Historia</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="663"/>
        <source>Quiz</source>
        <translation>Tietovisa</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="673"/>
        <source>Settings</source>
        <translation>Asetukset</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="718"/>
        <location filename="../scenes/Monitor.qml" line="791"/>
        <source>Sensors that need a look</source>
        <translation>Anturit, jotka kaipaavat huomiota</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="803"/>
        <source>Every sensor reports again.</source>
        <translation>Kaikki anturit raportoivat taas.</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="837"/>
        <source>Lost, battery low</source>
        <translation>Yhteys katkennut, paristo vähissä</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="838"/>
        <source>Connection lost</source>
        <translation>Yhteys katkennut</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="839"/>
        <source>Battery low</source>
        <translation>Paristo vähissä</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="842"/>
        <source>last reading %n s ago</source>
        <translation>
            <numerusform>viimeisin lukema %n s sitten</numerusform>
            <numerusform>viimeisin lukema %n s sitten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="843"/>
        <source>last reading %n min ago</source>
        <translation>
            <numerusform>viimeisin lukema %n min sitten</numerusform>
            <numerusform>viimeisin lukema %n min sitten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="844"/>
        <source>last reading %n h ago</source>
        <translation>
            <numerusform>viimeisin lukema %n h sitten</numerusform>
            <numerusform>viimeisin lukema %n h sitten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="845"/>
        <source>last reading %n days ago</source>
        <translation>
            <numerusform>viimeisin lukema %n päivää sitten</numerusform>
            <numerusform>viimeisin lukema %n päivää sitten</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="846"/>
        <source>no reading yet</source>
        <translation>ei vielä lukemaa</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="862"/>
        <source>and %n more</source>
        <translation>
            <numerusform>ja %n muuta</numerusform>
            <numerusform>ja %n muuta</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="873"/>
        <source>Close the sensor list</source>
        <translation>Sulje anturilista</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="890"/>
        <source>Play</source>
        <translation>Pelaa</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="927"/>
        <source>Play in %n min</source>
        <translation>
            <numerusform>Peliin %n min</numerusform>
            <numerusform>Peliin %n min</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="928"/>
        <source>Play opens after a quiz</source>
        <translation>Peli aukeaa tietovisan jälkeen</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="979"/>
        <source>Touch to light the screen</source>
        <translation>Kosketa, niin näyttö syttyy</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="1008"/>
        <source>Light the screen</source>
        <translation>Sytytä näyttö</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="453"/>
        <source>0 W</source>
        <translation>0 W</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="464"/>
        <source>0 l/h</source>
        <translation>0 l/h</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="23"/>
        <source>%n s ago</source>
        <translation>
            <numerusform>%n s sitten</numerusform>
            <numerusform>%n s sitten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="24"/>
        <source>%n min ago</source>
        <translation>
            <numerusform>%n min sitten</numerusform>
            <numerusform>%n min sitten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="25"/>
        <source>%n h ago</source>
        <translation>
            <numerusform>%n h sitten</numerusform>
            <numerusform>%n h sitten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="26"/>
        <source>%n days ago</source>
        <translation>
            <numerusform>%n päivä sitten</numerusform>
            <numerusform>%n päivää sitten</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="34"/>
        <source>The mascot feels fine</source>
        <translation>Maskotti voi hyvin</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="35"/>
        <source>The mascot is happy</source>
        <translation>Maskotti on iloinen</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="36"/>
        <source>The mascot is angry</source>
        <translation>Maskotti on vihainen</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="37"/>
        <source>The mascot is cold</source>
        <translation>Maskottia palelee</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="38"/>
        <source>The mascot is hot</source>
        <translation>Maskotilla on kuuma</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="39"/>
        <source>The mascot is sad</source>
        <translation>Maskotti on surullinen</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="40"/>
        <source>The mascot is exhausted</source>
        <translation>Maskotti on uupunut</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="41"/>
        <source>The mascot is sleepy</source>
        <translation>Maskotti on unelias</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="42"/>
        <source>The mascot is asleep</source>
        <translation>Maskotti nukkuu</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="43"/>
        <source>The mascot is suffocating</source>
        <translation>Maskotti tukehtuu</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="44"/>
        <source>The mascot is wondering</source>
        <translation>Maskotti ihmettelee</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="282"/>
        <source>The time is %1</source>
        <translation>Kello on %1</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="547"/>
        <source>Electricity %1 W, above %2 W</source>
        <translation>Sähkö %1 W, yli %2 W</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="548"/>
        <source>No meter reports: %1 W is assumed</source>
        <translation>Mittari ei raportoi: oletetaan %1 W</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="550"/>
        <source>Lamps seem on in %n room(s) (about %1 W, estimated from light)</source>
        <translation>
            <numerusform>Valot näyttävät palavan %n huoneessa (noin %1 W, arvioitu valosta)</numerusform>
            <numerusform>Valot näyttävät palavan %n huoneessa (noin %1 W, arvioitu valosta)</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="552"/>
        <source>Asleep: the lights are off after much electricity</source>
        <translation>Nukkuu: valot ovat pois suuren sähkönkulutuksen jälkeen</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="555"/>
        <source>Trash %1 kg a day, above %2 kg</source>
        <translation>Roskia %1 kg päivässä, yli %2 kg</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="558"/>
        <source>Water %1 l/h, above %2 l/h</source>
        <translation>Vettä %1 l/h, yli %2 l/h</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="559"/>
        <source>Indoors %1 °C, below %2 °C</source>
        <translation>Sisällä %1 °C, alle %2 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="560"/>
        <source>Indoors %1 °C, above %2 °C</source>
        <translation>Sisällä %1 °C, yli %2 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="563"/>
        <source>No sensor reports the temperature: %1 °C is assumed</source>
        <translation>Mikään anturi ei kerro lämpötilaa: oletetaan %1 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="564"/>
        <source>No sensor reports the trash: %1 kg is assumed</source>
        <translation>Mikään anturi ei kerro roskia: oletetaan %1 kg</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="565"/>
        <source>No sensor reports the water: %1 l/h is assumed</source>
        <translation>Mikään anturi ei kerro vedenkulutusta: oletetaan %1 l/h</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="568"/>
        <source>Somebody is near</source>
        <translation>Joku on lähellä</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="569"/>
        <source>Nobody has been near for %n h</source>
        <translation>
            <numerusform>Kukaan ei ole ollut lähellä %n tuntiin</numerusform>
            <numerusform>Kukaan ei ole ollut lähellä %n tuntiin</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NightHoursSetting</name>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="104"/>
        <source>%1: an hour earlier</source>
        <translation>%1: tuntia aiemmin</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="131"/>
        <source>%1: an hour later</source>
        <translation>%1: tuntia myöhemmin</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="148"/>
        <source>Night on the home screen</source>
        <translation>Yö kotinäkymässä</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="156"/>
        <source>Dim from</source>
        <translation>Himmennä kello</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="163"/>
        <source>Light again at</source>
        <translation>Kirkasta kello</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="174"/>
        <source>Never by the clock; a dark room nobody is near still dims it.</source>
        <translation>Ei kellon mukaan; pimeä huone, jonka lähellä ei ole ketään, himmentää silti.</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="175"/>
        <source>A dark room nobody is near dims it too. A touch lights it for a minute.</source>
        <translation>Myös pimeä huone, jonka lähellä ei ole ketään, himmentää. Kosketus kirkastaa minuutiksi.</translation>
    </message>
</context>
<context>
    <name>Play</name>
    <message>
        <location filename="../scenes/Play.qml" line="14"/>
        <source>Play</source>
        <translation>Pelaa</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="194"/>
        <source>Switch off the lamp</source>
        <translation>Sammuta lamppu</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="201"/>
        <source>Switch off the TV</source>
        <translation>Sammuta televisio</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="208"/>
        <source>Close the fridge door</source>
        <translation>Sulje jääkaapin ovi</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="215"/>
        <source>Turn off the tap</source>
        <translation>Sulje hana</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="222"/>
        <source>Turn off the shower</source>
        <translation>Sulje suihku</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="229"/>
        <source>Unplug the charger</source>
        <translation>Irrota laturi</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="250"/>
        <source>Throw the ball</source>
        <translation>Heitä pallo</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="325"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="334"/>
        <source>Game time</source>
        <translation>Peliaika</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="483"/>
        <source>Hide-one game</source>
        <translation>Piilopeli</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="491"/>
        <source>Bounce game</source>
        <translation>Pomppupeli</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="505"/>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="556"/>
        <source>New record!</source>
        <translation>Uusi ennätys!</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="564"/>
        <source>Well played!</source>
        <translation>Hyvin pelattu!</translation>
    </message>
</context>
<context>
    <name>PrivacyPolicyLinkButton</name>
    <message>
        <location filename="../scenes/PrivacyPolicyLinkButton.qml" line="9"/>
        <source>Privacy policy</source>
        <translation>Tietosuojaseloste</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="181"/>
        <source>never heard</source>
        <translation>ei kuultu</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="183"/>
        <source>just now</source>
        <translation>juuri nyt</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="185"/>
        <source>%1 min ago</source>
        <translation>%1 min sitten</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="187"/>
        <source>%1 h ago</source>
        <translation>%1 h sitten</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="188"/>
        <source>%1 d ago</source>
        <translation>%1 pv sitten</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="193"/>
        <source>Temperature</source>
        <translation>Lämpötila</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="195"/>
        <source>Light</source>
        <translation>Valo</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="197"/>
        <source>Electricity</source>
        <translation>Sähkö</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="199"/>
        <source>Water</source>
        <translation>Vesi</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="201"/>
        <source>Trash</source>
        <translation>Roskat</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="203"/>
        <source>Somebody near</source>
        <translation>Joku lähellä</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="205"/>
        <source>Door</source>
        <translation>Ovi</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="207"/>
        <source>Battery</source>
        <translation>Paristo</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="214"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="216"/>
        <source>lx</source>
        <translation>lx</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="218"/>
        <source>Wh</source>
        <translation>Wh</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="220"/>
        <source>l</source>
        <translation>l</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="222"/>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="229"/>
        <source>No window</source>
        <translation>Ei ikkunaa</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="231"/>
        <source>Window to the north</source>
        <translation>Ikkuna pohjoiseen</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="233"/>
        <source>Window to the northeast</source>
        <translation>Ikkuna koilliseen</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="235"/>
        <source>Window to the east</source>
        <translation>Ikkuna itään</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="237"/>
        <source>Window to the southeast</source>
        <translation>Ikkuna kaakkoon</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="239"/>
        <source>Window to the south</source>
        <translation>Ikkuna etelään</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="241"/>
        <source>Window to the southwest</source>
        <translation>Ikkuna lounaaseen</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="243"/>
        <source>Window to the west</source>
        <translation>Ikkuna länteen</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="245"/>
        <source>Window to the northwest</source>
        <translation>Ikkuna luoteeseen</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="247"/>
        <source>Window not set</source>
        <translation>Ikkunaa ei asetettu</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="268"/>
        <source>at %1</source>
        <translation>klo %1</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="270"/>
        <source>on %1 at %2</source>
        <translation>%1 klo %2</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="92"/>
        <source>A file the app could not read back</source>
        <translation>Tiedosto, jota sovellus ei pystynyt lukemaan</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="106"/>
        <source>No readings yet</source>
        <translation>Ei vielä lukemia</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="100"/>
        <source>The household&apos;s settings and those of %1 sensor</source>
        <translation>Kotitalouden asetukset ja %1 anturin asetukset</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="101"/>
        <source>The household&apos;s settings and those of %1 sensors</source>
        <translation>Kotitalouden asetukset ja %1 anturin asetukset</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="103"/>
        <source>%1 line of the app&apos;s log</source>
        <translation>%1 rivi sovelluksen lokia</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="104"/>
        <source>%1 lines of the app&apos;s log</source>
        <translation>%1 riviä sovelluksen lokia</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="108"/>
        <source>%1 reading</source>
        <translation>%1 lukema</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="108"/>
        <source>%1 readings</source>
        <translation>%1 lukemaa</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="110"/>
        <source>%1 series</source>
        <comment>one</comment>
        <translation>%1 sarja</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="110"/>
        <source>%1 series</source>
        <comment>many</comment>
        <translation>%1 sarjaa</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="112"/>
        <source>%1 sensor</source>
        <translation>%1 anturi</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="112"/>
        <source>%1 sensors</source>
        <translation>%1 anturia</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="116"/>
        <source>All from %1</source>
        <translation>Kaikki päivältä %1</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="117"/>
        <source>From %1 to %2</source>
        <translation>Ajalta %1–%2</translation>
    </message>
</context>
<context>
    <name>Questionnaire</name>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="29"/>
        <source>A fresh start! Every question you try teaches the whole house something.</source>
        <translation>Hyvä alku! Jokainen kokeiltu kysymys opettaa koko kotia.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="30"/>
        <source>One right! Curious minds save energy.</source>
        <translation>Yksi oikein! Utelias mieli säästää energiaa.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="31"/>
        <source>Two right. The mascot thanks you for trying!</source>
        <translation>Kaksi oikein. Maskotti kiittää yrityksestä!</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="32"/>
        <source>Three right. You are warming up, just not the rooms.</source>
        <translation>Kolme oikein. Sinä lämpenet, huoneet eivät.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="33"/>
        <source>Four right. Nice! Small habits add up.</source>
        <translation>Neljä oikein. Hienoa! Pienet tavat kasvavat isoiksi.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="34"/>
        <source>Five right: half way to a home hero.</source>
        <translation>Viisi oikein: puolimatkassa kodin sankariksi.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="35"/>
        <source>Six right! You know your watts and litres.</source>
        <translation>Kuusi oikein! Tunnet wattisi ja litrasi.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="36"/>
        <source>Seven right! The mascot is impressed.</source>
        <translation>Seitsemän oikein! Maskotti on vaikuttunut.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="37"/>
        <source>Eight right! Your home is in good hands.</source>
        <translation>Kahdeksan oikein! Kotisi on hyvissä käsissä.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="38"/>
        <source>Nine right! Nearly perfect, a true saver.</source>
        <translation>Yhdeksän oikein! Lähes täydellinen, todellinen säästäjä.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="39"/>
        <source>All right! A champion of the household!</source>
        <translation>Kaikki oikein! Kodin mestari!</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="128"/>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="325"/>
        <source>Back to the home screen</source>
        <translation>Takaisin aloitusnäkymään</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="139"/>
        <source>Question %1 of %2</source>
        <translation>Kysymys %1/%2</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="12"/>
        <source>Quiz</source>
        <translation>Tietovisa</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="166"/>
        <source>New questions ready</source>
        <translation>Uudet kysymykset valmiina</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="185"/>
        <source>Score %1</source>
        <translation>Pisteet %1</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="311"/>
        <source>No questions today. Come back soon!</source>
        <translation>Ei kysymyksiä tänään. Tule pian takaisin!</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="71"/>
        <source>The right answer</source>
        <translation>Oikea vastaus</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="72"/>
        <source>Not this one</source>
        <translation>Ei tämä</translation>
    </message>
</context>
<context>
    <name>RealSpinBox</name>
    <message>
        <location filename="../objects/RealSpinBox.qml" line="119"/>
        <source>Decrease %1</source>
        <translation>Pienennä: %1</translation>
    </message>
    <message>
        <location filename="../objects/RealSpinBox.qml" line="161"/>
        <source>Increase %1</source>
        <translation>Suurenna: %1</translation>
    </message>
</context>
<context>
    <name>SensorSettings</name>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="13"/>
        <location filename="../scenes/SensorSettings.qml" line="69"/>
        <location filename="../scenes/SensorSettings.qml" line="125"/>
        <source>Sensors</source>
        <translation>Anturit</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="83"/>
        <source>Add a sensor</source>
        <translation>Lisää anturi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="90"/>
        <location filename="../scenes/SensorSettings.qml" line="536"/>
        <source>Remove</source>
        <translation>Poista</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="20"/>
        <location filename="../scenes/SensorSettings.qml" line="142"/>
        <source>(no name)</source>
        <translation>(nimetön)</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="91"/>
        <source>Remove the sensor</source>
        <translation>Poista anturi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="225"/>
        <source>No sensors yet</source>
        <translation>Ei vielä antureita</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="367"/>
        <source>Latest readings</source>
        <translation>Viimeisimmät lukemat</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="303"/>
        <source>Choose a sensor from the list</source>
        <translation>Valitse anturi listalta</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="314"/>
        <source>Sensor id %1</source>
        <translation>Anturin tunnus %1</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="323"/>
        <source>Name</source>
        <translation>Nimi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="338"/>
        <source>Name of the sensor</source>
        <translation>Anturin nimi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="360"/>
        <source>For example: Kitchen</source>
        <translation>Esimerkiksi: Keittiö</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="388"/>
        <source>No readings yet</source>
        <translation>Ei vielä lukemia</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="396"/>
        <source>Settings</source>
        <translation>Asetukset</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="398"/>
        <source>Report interval</source>
        <translation>Raportointiväli</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="398"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="401"/>
        <source>Temperature correction</source>
        <translation>Lämpötilan korjaus</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="401"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="404"/>
        <source>Energy per pulse</source>
        <translation>Energia per pulssi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="404"/>
        <source>Wh</source>
        <translation>Wh</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="407"/>
        <source>Water per pulse</source>
        <translation>Vettä per pulssi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="407"/>
        <location filename="../scenes/SensorSettings.qml" line="410"/>
        <source>l</source>
        <translation>l</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="410"/>
        <source>Water per flush</source>
        <translation>Vettä per huuhtelu</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="415"/>
        <location filename="../scenes/SensorSettings.qml" line="429"/>
        <source>Window of the room</source>
        <translation>Huoneen ikkuna</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="469"/>
        <source>Several or unknown</source>
        <translation>Useita tai ei tiedossa</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="470"/>
        <source>No window</source>
        <translation>Ei ikkunaa</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="471"/>
        <source>North</source>
        <translation>Pohjoinen</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="472"/>
        <source>Northeast</source>
        <translation>Koillinen</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="473"/>
        <source>East</source>
        <translation>Itä</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="474"/>
        <source>Southeast</source>
        <translation>Kaakko</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="475"/>
        <source>South</source>
        <translation>Etelä</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="476"/>
        <source>Southwest</source>
        <translation>Lounas</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="477"/>
        <source>West</source>
        <translation>Länsi</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="478"/>
        <source>Northwest</source>
        <translation>Luode</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="483"/>
        <source>What the sensor measures</source>
        <translation>Mitä anturi mittaa</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="501"/>
        <source>Temperature</source>
        <translation>Lämpötila</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="502"/>
        <source>Brightness</source>
        <translation>Valoisuus</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="503"/>
        <source>Door opening</source>
        <translation>Oven avaus</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="504"/>
        <source>Toilet flush</source>
        <translation>WC:n huuhtelu</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="505"/>
        <source>Electricity pulses</source>
        <translation>Sähköpulssit</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="506"/>
        <source>Water pulses</source>
        <translation>Vesipulssit</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="513"/>
        <source>Save the sensor&apos;s settings</source>
        <translation>Tallenna anturin asetukset</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="534"/>
        <source>Remove the sensor?</source>
        <translation>Poistetaanko anturi?</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="535"/>
        <source>The sensor %1 and all its readings will be deleted.</source>
        <translation>Anturi %1 ja kaikki sen lukemat poistetaan.</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="538"/>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="545"/>
        <source>Adding a sensor</source>
        <translation>Anturin lisääminen</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="546"/>
        <source>Switch the new sensor on near the device: it appears in the list by itself when it sends its first reading.</source>
        <translation>Kytke uusi anturi päälle laitteen lähellä: se ilmestyy listaan itsestään, kun se lähettää ensimmäisen lukemansa.</translation>
    </message>
</context>
<context>
    <name>UploadProgressRoot</name>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="58"/>
        <source>Sending the data…</source>
        <translation>Lähetetään tietoja…</translation>
    </message>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="74"/>
        <source>Upload progress</source>
        <translation>Lähetyksen eteneminen</translation>
    </message>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="93"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="103"/>
        <source>Hide</source>
        <translation>Piilota</translation>
    </message>
</context>
</TS>
