<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppSettings</name>
    <message>
        <location filename="../scenes/AppSettings.qml" line="32"/>
        <source>The study&apos;s server refused the settings file (%1)</source>
        <translation>The study&apos;s server refused the settings file (%1)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="33"/>
        <source>The study&apos;s server refused the data file (%1)</source>
        <translation>The study&apos;s server refused the data file (%1)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="34"/>
        <source>The study&apos;s server refused the log file (%1)</source>
        <translation>The study&apos;s server refused the log file (%1)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="37"/>
        <source>The study&apos;s server refused the settings file: too large (413)</source>
        <translation>The study&apos;s server refused the settings file: too large (413)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="38"/>
        <source>The study&apos;s server refused the data file: too large (413)</source>
        <translation>The study&apos;s server refused the data file: too large (413)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="39"/>
        <source>The study&apos;s server refused the log file: too large (413)</source>
        <translation>The study&apos;s server refused the log file: too large (413)</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="45"/>
        <source>The study&apos;s server could not be reached</source>
        <translation>The study&apos;s server could not be reached</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="46"/>
        <source>The upload could not be started</source>
        <translation>The upload could not be started</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="47"/>
        <source>The study&apos;s server did not answer in time</source>
        <translation>The study&apos;s server did not answer in time</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="48"/>
        <source>There was no log file to send</source>
        <translation>There was no log file to send</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="49"/>
        <source>The log file had no lines to send</source>
        <translation>The log file had no lines to send</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="66"/>
        <location filename="../scenes/AppSettings.qml" line="124"/>
        <location filename="../scenes/AppSettings.qml" line="185"/>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="144"/>
        <source>Sensors</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="155"/>
        <source>Sensor settings</source>
        <translation>Sensor settings</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="197"/>
        <source>Household</source>
        <translation>Household</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="202"/>
        <source>People living here</source>
        <translation>People living here</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="261"/>
        <source>Research data</source>
        <translation>Research data</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="266"/>
        <source>Send the data every day</source>
        <translation>Send the data every day</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="274"/>
        <source>Include the app&apos;s log</source>
        <translation>Include the app&apos;s log</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="282"/>
        <source>Send the data now</source>
        <translation>Send the data now</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="292"/>
        <source>Last sent: %1</source>
        <translation>Last sent: %1</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="293"/>
        <source>Not sent since the app started</source>
        <translation>Not sent since the app started</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="304"/>
        <source>Last error: %1</source>
        <translation>Last error: %1</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="314"/>
        <source>Hide what is sent</source>
        <translation>Hide what is sent</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="314"/>
        <source>What is sent?</source>
        <translation>What is sent?</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="333"/>
        <source>Preparing the files…</source>
        <translation>Preparing the files…</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="341"/>
        <source>The upload service is not available.</source>
        <translation>The upload service is not available.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="421"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="430"/>
        <source>Zelvo keeps your household company and shows how it is doing. It is part of a research project on home energy use: &lt;a href=&quot;https://zelvo.example/research&quot;&gt;read about the research&lt;/a&gt; or &lt;a href=&quot;https://zelvo.example/contact&quot;&gt;contact us&lt;/a&gt;.</source>
        <translation>Zelvo keeps your household company and shows how it is doing. It is part of a research project on home energy use: &lt;a href=&quot;https://zelvo.example/research&quot;&gt;read about the research&lt;/a&gt; or &lt;a href=&quot;https://zelvo.example/contact&quot;&gt;contact us&lt;/a&gt;.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="436"/>
        <source>About the app</source>
        <translation>About the app</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="220"/>
        <source>When the mascot reacts</source>
        <translation>When the mascot reacts</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="57"/>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="58"/>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="67"/>
        <source>Readings</source>
        <translation>Readings</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="68"/>
        <source>The app&apos;s log</source>
        <translation>The app&apos;s log</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="236"/>
        <source>Cold below</source>
        <translation>Cold below</translation>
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
        <translation>Hot above</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="238"/>
        <source>High power use</source>
        <translation>High power use</translation>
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
        <translation>Very high power</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="240"/>
        <source>High water use</source>
        <translation>High water use</translation>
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
        <translation>Very high water use</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="242"/>
        <source>Much trash</source>
        <translation>Much trash</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="242"/>
        <location filename="../scenes/AppSettings.qml" line="243"/>
        <source>per day</source>
        <translation>per day</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="243"/>
        <source>Very much trash</source>
        <translation>Very much trash</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="244"/>
        <source>Lights on above</source>
        <translation>Lights on above</translation>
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
        <translation>All lights on above</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="246"/>
        <source>Power of a lamp</source>
        <translation>Power of a lamp</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="247"/>
        <source>Power, all lamps</source>
        <translation>Power, all lamps</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="77"/>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="395"/>
        <source>Show the text</source>
        <translation>Show the text</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="78"/>
        <source>Show the text of %1</source>
        <translation>Show the text of %1</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="408"/>
        <source>The app&apos;s log is not included.</source>
        <translation>The app&apos;s log is not included.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="409"/>
        <source>The app&apos;s log is included.</source>
        <translation>The app&apos;s log is included.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="410"/>
        <source>The app&apos;s log would be included, but there is none to send yet.</source>
        <translation>The app&apos;s log would be included, but there is none to send yet.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="437"/>
        <source>Zelvo keeps your household company and shows how it is doing. It is part of a research project on home energy use.</source>
        <translation>Zelvo keeps your household company and shows how it is doing. It is part of a research project on home energy use.</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="454"/>
        <source>Read about the research</source>
        <translation>Read about the research</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="459"/>
        <source>Contact us</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="528"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="582"/>
        <source>Virhe</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../scenes/AppSettings.qml" line="583"/>
        <source>Lähettäminen epäonnistui. Kokeile myöhemmin uudelleen.</source>
        <translation>Sending failed. Try again later.</translation>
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
        <translation>Zelvo is listening to the home&apos;s sensors</translation>
    </message>
</context>
<context>
    <name>BackButton</name>
    <message>
        <location filename="../objects/BackButton.qml" line="18"/>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <location filename="../scenes/Charts.qml" line="20"/>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="20"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="21"/>
        <source>Electricity</source>
        <translation>Electricity</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="22"/>
        <source>Water</source>
        <translation>Water</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="23"/>
        <source>Trash</source>
        <translation>Trash</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="24"/>
        <source>Light</source>
        <translation>Light</translation>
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
        <translation>the last 6 hours</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="28"/>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="28"/>
        <source>the last 24 hours</source>
        <translation>the last 24 hours</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="29"/>
        <source>3 days</source>
        <translation>3 days</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="29"/>
        <source>the last 3 days</source>
        <translation>the last 3 days</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="30"/>
        <source>Week</source>
        <translation>Week</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="30"/>
        <source>the last week</source>
        <translation>the last week</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="31"/>
        <source>30 days</source>
        <translation>30 days</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="31"/>
        <source>the last 30 days</source>
        <translation>the last 30 days</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="37"/>
        <source>%1: no readings</source>
        <translation>%1: no readings</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="38"/>
        <source>%1: %2 to %3</source>
        <translation>%1: %2 to %3</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="46"/>
        <source>cold</source>
        <translation>cold</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="46"/>
        <source>hot</source>
        <translation>hot</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="147"/>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="282"/>
        <source>%1 over %2</source>
        <translation>%1 over %2</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="415"/>
        <source>Choose a span above to see how it went.</source>
        <translation>Choose a span above to see how it went.</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="416"/>
        <source>No readings of this kind in this span yet.</source>
        <translation>No readings of this kind in this span yet.</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="21"/>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="12"/>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="22"/>
        <source>l/h</source>
        <translation>l/h</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="23"/>
        <source>kg/d</source>
        <translation>kg/d</translation>
    </message>
    <message>
        <location filename="../scenes/Charts.qml" line="298"/>
        <source>dashed: so far</source>
        <translation>dashed: so far</translation>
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
        <translation>Pet the mascot</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="437"/>
        <source>Indoors now</source>
        <translation>Indoors now</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="438"/>
        <source>Temperature history</source>
        <translation>Temperature history</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="442"/>
        <source>0 °C</source>
        <translation>0 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="448"/>
        <source>Electricity now</source>
        <translation>Electricity now</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="449"/>
        <source>Electricity history</source>
        <translation>Electricity history</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="459"/>
        <source>Water now</source>
        <translation>Water now</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="460"/>
        <source>Water history</source>
        <translation>Water history</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="470"/>
        <source>Trash per day</source>
        <translation>Trash per day</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="471"/>
        <source>Trash history</source>
        <translation>Trash history</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="475"/>
        <source>0 kg</source>
        <translation>0 kg</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="481"/>
        <source>Light now</source>
        <translation>Light now</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="482"/>
        <source>Light history</source>
        <translation>Light history</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="486"/>
        <source>0 lux</source>
        <translation>0 lux</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="527"/>
        <source>Not listening for sensors: port %1 is in use</source>
        <translation>Not listening for sensors: port %1 is in use</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="638"/>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="663"/>
        <source>Quiz</source>
        <translation>Quiz</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="673"/>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="718"/>
        <location filename="../scenes/Monitor.qml" line="791"/>
        <source>Sensors that need a look</source>
        <translation>Sensors that need a look</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="803"/>
        <source>Every sensor reports again.</source>
        <translation>Every sensor reports again.</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="837"/>
        <source>Lost, battery low</source>
        <translation>Lost, battery low</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="838"/>
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="839"/>
        <source>Battery low</source>
        <translation>Battery low</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="842"/>
        <source>last reading %n s ago</source>
        <translation>
            <numerusform>last reading %n s ago</numerusform>
            <numerusform>last reading %n s ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="843"/>
        <source>last reading %n min ago</source>
        <translation>
            <numerusform>last reading %n min ago</numerusform>
            <numerusform>last reading %n min ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="844"/>
        <source>last reading %n h ago</source>
        <translation>
            <numerusform>last reading %n h ago</numerusform>
            <numerusform>last reading %n h ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="845"/>
        <source>last reading %n days ago</source>
        <translation>
            <numerusform>last reading %n days ago</numerusform>
            <numerusform>last reading %n days ago</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="846"/>
        <source>no reading yet</source>
        <translation>no reading yet</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="862"/>
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="873"/>
        <source>Close the sensor list</source>
        <translation>Close the sensor list</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="890"/>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="927"/>
        <source>Play in %n min</source>
        <translation>
            <numerusform>Play in %n min</numerusform>
            <numerusform>Play in %n min</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="928"/>
        <source>Play opens after a quiz</source>
        <translation>Play opens after a quiz</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="979"/>
        <source>Touch to light the screen</source>
        <translation>Touch to light the screen</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="1008"/>
        <source>Light the screen</source>
        <translation>Light the screen</translation>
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
            <numerusform>%n s ago</numerusform>
            <numerusform>%n s ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="24"/>
        <source>%n min ago</source>
        <translation>
            <numerusform>%n min ago</numerusform>
            <numerusform>%n min ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="25"/>
        <source>%n h ago</source>
        <translation>
            <numerusform>%n h ago</numerusform>
            <numerusform>%n h ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="26"/>
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="34"/>
        <source>The mascot feels fine</source>
        <translation>The mascot feels fine</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="35"/>
        <source>The mascot is happy</source>
        <translation>The mascot is happy</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="36"/>
        <source>The mascot is angry</source>
        <translation>The mascot is angry</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="37"/>
        <source>The mascot is cold</source>
        <translation>The mascot is cold</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="38"/>
        <source>The mascot is hot</source>
        <translation>The mascot is hot</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="39"/>
        <source>The mascot is sad</source>
        <translation>The mascot is sad</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="40"/>
        <source>The mascot is exhausted</source>
        <translation>The mascot is exhausted</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="41"/>
        <source>The mascot is sleepy</source>
        <translation>The mascot is sleepy</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="42"/>
        <source>The mascot is asleep</source>
        <translation>The mascot is asleep</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="43"/>
        <source>The mascot is suffocating</source>
        <translation>The mascot is suffocating</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="44"/>
        <source>The mascot is wondering</source>
        <translation>The mascot is wondering</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="282"/>
        <source>The time is %1</source>
        <translation>The time is %1</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="547"/>
        <source>Electricity %1 W, above %2 W</source>
        <translation>Electricity %1 W, above %2 W</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="548"/>
        <source>No meter reports: %1 W is assumed</source>
        <translation>No meter reports: %1 W is assumed</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="550"/>
        <source>Lamps seem on in %n room(s) (about %1 W, estimated from light)</source>
        <translation>
            <numerusform>Lamps seem on in %n room (about %1 W, estimated from light)</numerusform>
            <numerusform>Lamps seem on in %n rooms (about %1 W, estimated from light)</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="552"/>
        <source>Asleep: the lights are off after much electricity</source>
        <translation>Asleep: the lights are off after much electricity</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="555"/>
        <source>Trash %1 kg a day, above %2 kg</source>
        <translation>Trash %1 kg a day, above %2 kg</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="558"/>
        <source>Water %1 l/h, above %2 l/h</source>
        <translation>Water %1 l/h, above %2 l/h</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="559"/>
        <source>Indoors %1 °C, below %2 °C</source>
        <translation>Indoors %1 °C, below %2 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="560"/>
        <source>Indoors %1 °C, above %2 °C</source>
        <translation>Indoors %1 °C, above %2 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="563"/>
        <source>No sensor reports the temperature: %1 °C is assumed</source>
        <translation>No sensor reports the temperature: %1 °C is assumed</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="564"/>
        <source>No sensor reports the trash: %1 kg is assumed</source>
        <translation>No sensor reports the trash: %1 kg is assumed</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="565"/>
        <source>No sensor reports the water: %1 l/h is assumed</source>
        <translation>No sensor reports the water: %1 l/h is assumed</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="568"/>
        <source>Somebody is near</source>
        <translation>Somebody is near</translation>
    </message>
    <message numerus="yes">
        <location filename="../scenes/Monitor.qml" line="569"/>
        <source>Nobody has been near for %n h</source>
        <translation>
            <numerusform>Nobody has been near for %n h</numerusform>
            <numerusform>Nobody has been near for %n h</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NightHoursSetting</name>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="104"/>
        <source>%1: an hour earlier</source>
        <translation>%1: an hour earlier</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="131"/>
        <source>%1: an hour later</source>
        <translation>%1: an hour later</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="148"/>
        <source>Night on the home screen</source>
        <translation>Night on the home screen</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="156"/>
        <source>Dim from</source>
        <translation>Dim from</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="163"/>
        <source>Light again at</source>
        <translation>Light again at</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="174"/>
        <source>Never by the clock; a dark room nobody is near still dims it.</source>
        <translation>Never by the clock; a dark room nobody is near still dims it.</translation>
    </message>
    <message>
        <location filename="../objects/NightHoursSetting.qml" line="175"/>
        <source>A dark room nobody is near dims it too. A touch lights it for a minute.</source>
        <translation>A dark room nobody is near dims it too. A touch lights it for a minute.</translation>
    </message>
</context>
<context>
    <name>Play</name>
    <message>
        <location filename="../scenes/Play.qml" line="14"/>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="194"/>
        <source>Switch off the lamp</source>
        <translation>Switch off the lamp</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="201"/>
        <source>Switch off the TV</source>
        <translation>Switch off the TV</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="208"/>
        <source>Close the fridge door</source>
        <translation>Close the fridge door</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="215"/>
        <source>Turn off the tap</source>
        <translation>Turn off the tap</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="222"/>
        <source>Turn off the shower</source>
        <translation>Turn off the shower</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="229"/>
        <source>Unplug the charger</source>
        <translation>Unplug the charger</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="250"/>
        <source>Throw the ball</source>
        <translation>Throw the ball</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="325"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="334"/>
        <source>Game time</source>
        <translation>Game time</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="483"/>
        <source>Hide-one game</source>
        <translation>Hide-one game</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="491"/>
        <source>Bounce game</source>
        <translation>Bounce game</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="505"/>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="556"/>
        <source>New record!</source>
        <translation>New record!</translation>
    </message>
    <message>
        <location filename="../scenes/Play.qml" line="564"/>
        <source>Well played!</source>
        <translation>Well played!</translation>
    </message>
</context>
<context>
    <name>PrivacyPolicyLinkButton</name>
    <message>
        <location filename="../scenes/PrivacyPolicyLinkButton.qml" line="9"/>
        <source>Privacy policy</source>
        <translation>Privacy policy</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="181"/>
        <source>never heard</source>
        <translation>never heard</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="183"/>
        <source>just now</source>
        <translation>just now</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="185"/>
        <source>%1 min ago</source>
        <translation>%1 min ago</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="187"/>
        <source>%1 h ago</source>
        <translation>%1 h ago</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="188"/>
        <source>%1 d ago</source>
        <translation>%1 d ago</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="193"/>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="195"/>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="197"/>
        <source>Electricity</source>
        <translation>Electricity</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="199"/>
        <source>Water</source>
        <translation>Water</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="201"/>
        <source>Trash</source>
        <translation>Trash</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="203"/>
        <source>Somebody near</source>
        <translation>Somebody near</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="205"/>
        <source>Door</source>
        <translation>Door</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="207"/>
        <source>Battery</source>
        <translation>Battery</translation>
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
        <translation>No window</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="231"/>
        <source>Window to the north</source>
        <translation>Window to the north</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="233"/>
        <source>Window to the northeast</source>
        <translation>Window to the northeast</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="235"/>
        <source>Window to the east</source>
        <translation>Window to the east</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="237"/>
        <source>Window to the southeast</source>
        <translation>Window to the southeast</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="239"/>
        <source>Window to the south</source>
        <translation>Window to the south</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="241"/>
        <source>Window to the southwest</source>
        <translation>Window to the southwest</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="243"/>
        <source>Window to the west</source>
        <translation>Window to the west</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="245"/>
        <source>Window to the northwest</source>
        <translation>Window to the northwest</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="247"/>
        <source>Window not set</source>
        <translation>Window not set</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="268"/>
        <source>at %1</source>
        <translation>at %1</translation>
    </message>
    <message>
        <location filename="../src/settings/SensorSettingsRoot.cpp" line="270"/>
        <source>on %1 at %2</source>
        <translation>on %1 at %2</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="92"/>
        <source>A file the app could not read back</source>
        <translation>A file the app could not read back</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="106"/>
        <source>No readings yet</source>
        <translation>No readings yet</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="100"/>
        <source>The household&apos;s settings and those of %1 sensor</source>
        <translation>The household&apos;s settings and those of %1 sensor</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="101"/>
        <source>The household&apos;s settings and those of %1 sensors</source>
        <translation>The household&apos;s settings and those of %1 sensors</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="103"/>
        <source>%1 line of the app&apos;s log</source>
        <translation>%1 line of the app&apos;s log</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="104"/>
        <source>%1 lines of the app&apos;s log</source>
        <translation>%1 lines of the app&apos;s log</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="108"/>
        <source>%1 reading</source>
        <translation>%1 reading</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="108"/>
        <source>%1 readings</source>
        <translation>%1 readings</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="110"/>
        <source>%1 series</source>
        <comment>one</comment>
        <translation>%1 series</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="110"/>
        <source>%1 series</source>
        <comment>many</comment>
        <translation>%1 series</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="112"/>
        <source>%1 sensor</source>
        <translation>%1 sensor</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="112"/>
        <source>%1 sensors</source>
        <translation>%1 sensors</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="116"/>
        <source>All from %1</source>
        <translation>All from %1</translation>
    </message>
    <message>
        <location filename="../src/settings/UploadSummary.cpp" line="117"/>
        <source>From %1 to %2</source>
        <translation>From %1 to %2</translation>
    </message>
</context>
<context>
    <name>Questionnaire</name>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="29"/>
        <source>A fresh start! Every question you try teaches the whole house something.</source>
        <translation>A fresh start! Every question you try teaches the whole house something.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="30"/>
        <source>One right! Curious minds save energy.</source>
        <translation>One right! Curious minds save energy.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="31"/>
        <source>Two right. The mascot thanks you for trying!</source>
        <translation>Two right. The mascot thanks you for trying!</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="32"/>
        <source>Three right. You are warming up, just not the rooms.</source>
        <translation>Three right. You are warming up, just not the rooms.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="33"/>
        <source>Four right. Nice! Small habits add up.</source>
        <translation>Four right. Nice! Small habits add up.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="34"/>
        <source>Five right: half way to a home hero.</source>
        <translation>Five right: half way to a home hero.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="35"/>
        <source>Six right! You know your watts and litres.</source>
        <translation>Six right! You know your watts and litres.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="36"/>
        <source>Seven right! The mascot is impressed.</source>
        <translation>Seven right! The mascot is impressed.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="37"/>
        <source>Eight right! Your home is in good hands.</source>
        <translation>Eight right! Your home is in good hands.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="38"/>
        <source>Nine right! Nearly perfect, a true saver.</source>
        <translation>Nine right! Nearly perfect, a true saver.</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="39"/>
        <source>All right! A champion of the household!</source>
        <translation>All right! A champion of the household!</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="128"/>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="325"/>
        <source>Back to the home screen</source>
        <translation>Back to the home screen</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="139"/>
        <source>Question %1 of %2</source>
        <translation>Question %1 of %2</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="12"/>
        <source>Quiz</source>
        <translation>Quiz</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="166"/>
        <source>New questions ready</source>
        <translation>New questions ready</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="185"/>
        <source>Score %1</source>
        <translation>Score %1</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="311"/>
        <source>No questions today. Come back soon!</source>
        <translation>No questions today. Come back soon!</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="71"/>
        <source>The right answer</source>
        <translation>The right answer</translation>
    </message>
    <message>
        <location filename="../scenes/Questionnaire.qml" line="72"/>
        <source>Not this one</source>
        <translation>Not this one</translation>
    </message>
</context>
<context>
    <name>RealSpinBox</name>
    <message>
        <location filename="../objects/RealSpinBox.qml" line="119"/>
        <source>Decrease %1</source>
        <translation>Decrease %1</translation>
    </message>
    <message>
        <location filename="../objects/RealSpinBox.qml" line="161"/>
        <source>Increase %1</source>
        <translation>Increase %1</translation>
    </message>
</context>
<context>
    <name>SensorSettings</name>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="13"/>
        <location filename="../scenes/SensorSettings.qml" line="69"/>
        <location filename="../scenes/SensorSettings.qml" line="125"/>
        <source>Sensors</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="83"/>
        <source>Add a sensor</source>
        <translation>Add a sensor</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="90"/>
        <location filename="../scenes/SensorSettings.qml" line="536"/>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="20"/>
        <location filename="../scenes/SensorSettings.qml" line="142"/>
        <source>(no name)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="91"/>
        <source>Remove the sensor</source>
        <translation>Remove the sensor</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="225"/>
        <source>No sensors yet</source>
        <translation>No sensors yet</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="367"/>
        <source>Latest readings</source>
        <translation>Latest readings</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="303"/>
        <source>Choose a sensor from the list</source>
        <translation>Choose a sensor from the list</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="314"/>
        <source>Sensor id %1</source>
        <translation>Sensor id %1</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="323"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="338"/>
        <source>Name of the sensor</source>
        <translation>Name of the sensor</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="360"/>
        <source>For example: Kitchen</source>
        <translation>For example: Kitchen</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="388"/>
        <source>No readings yet</source>
        <translation>No readings yet</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="396"/>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="398"/>
        <source>Report interval</source>
        <translation>Report interval</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="398"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="401"/>
        <source>Temperature correction</source>
        <translation>Temperature correction</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="401"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="404"/>
        <source>Energy per pulse</source>
        <translation>Energy per pulse</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="404"/>
        <source>Wh</source>
        <translation>Wh</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="407"/>
        <source>Water per pulse</source>
        <translation>Water per pulse</translation>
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
        <translation>Water per flush</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="415"/>
        <location filename="../scenes/SensorSettings.qml" line="429"/>
        <source>Window of the room</source>
        <translation>Window of the room</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="469"/>
        <source>Several or unknown</source>
        <translation>Several or unknown</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="470"/>
        <source>No window</source>
        <translation>No window</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="471"/>
        <source>North</source>
        <translation>North</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="472"/>
        <source>Northeast</source>
        <translation>Northeast</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="473"/>
        <source>East</source>
        <translation>East</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="474"/>
        <source>Southeast</source>
        <translation>Southeast</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="475"/>
        <source>South</source>
        <translation>South</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="476"/>
        <source>Southwest</source>
        <translation>Southwest</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="477"/>
        <source>West</source>
        <translation>West</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="478"/>
        <source>Northwest</source>
        <translation>Northwest</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="483"/>
        <source>What the sensor measures</source>
        <translation>What the sensor measures</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="501"/>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="502"/>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="503"/>
        <source>Door opening</source>
        <translation>Door opening</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="504"/>
        <source>Toilet flush</source>
        <translation>Toilet flush</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="505"/>
        <source>Electricity pulses</source>
        <translation>Electricity pulses</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="506"/>
        <source>Water pulses</source>
        <translation>Water pulses</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="513"/>
        <source>Save the sensor&apos;s settings</source>
        <translation>Save the sensor&apos;s settings</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="534"/>
        <source>Remove the sensor?</source>
        <translation>Remove the sensor?</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="535"/>
        <source>The sensor %1 and all its readings will be deleted.</source>
        <translation>The sensor %1 and all its readings will be deleted.</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="538"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="545"/>
        <source>Adding a sensor</source>
        <translation>Adding a sensor</translation>
    </message>
    <message>
        <location filename="../scenes/SensorSettings.qml" line="546"/>
        <source>Switch the new sensor on near the device: it appears in the list by itself when it sends its first reading.</source>
        <translation>Switch the new sensor on near the device: it appears in the list by itself when it sends its first reading.</translation>
    </message>
</context>
<context>
    <name>UploadProgressRoot</name>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="58"/>
        <source>Sending the data…</source>
        <translation>Sending the data…</translation>
    </message>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="74"/>
        <source>Upload progress</source>
        <translation>Upload progress</translation>
    </message>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="93"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location filename="../objects/UploadProgressRoot.qml" line="103"/>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
</context>
</TS>
