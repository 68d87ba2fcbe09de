/*
 * Checks the translation catalogues from two sides. One test loads the Finnish catalogue from the
 * resources built into the program and looks up sample texts, the other reads the .ts sources from
 * the source tree and searches them for unfinished entries. They share no state and need no order.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>

// The catalogues are compiled into the app; a text the screens show must come out translated.
TEST(Translations, FinnishCatalogueIsBundledAndTranslatesTheMonitor) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QLocale(QLocale::Finnish), QStringLiteral("zelvo"),
                                QStringLiteral("_"), QStringLiteral(":/qt/qml/Zelvo/i18n")));
    // A lookup needs both the context and the exact source text; a miss gives an empty string, so
    // a reworded source text fails here as well as a lost translation.
    EXPECT_EQ(translator.translate("Monitor", "Indoors now"), QStringLiteral("Sisällä nyt"));
    EXPECT_EQ(translator.translate("Monitor", "Trash per day"), QStringLiteral("Roskia päivässä"));
    EXPECT_EQ(translator.translate("AppSettings",
                                   "The study's server refused the data file: too large (413)"),
              QStringLiteral("Tutkimuksen palvelin hylkäsi datatiedoston: liian suuri (413)"));
    EXPECT_EQ(translator.translate("AppSettings", "Last error: %1"),
              QStringLiteral("Viimeisin virhe: %1"));
    EXPECT_EQ(translator.translate("Monitor", "Somebody is near"),
              QStringLiteral("Joku on lähellä"));
    EXPECT_EQ(translator.translate("NightHoursSetting", "Dim from"),
              QStringLiteral("Himmennä kello"));
    EXPECT_EQ(translator.translate("Charts", "kg/d"), QStringLiteral("kg/vrk"));
}

TEST(Translations, EveryCatalogueIsComplete) {
    for (const char* language : {"fi", "en"}) {
        const QString path = QStringLiteral(ZELVO_SOURCE_DIR "/translations/zelvo_%1.ts")
                                 .arg(QLatin1String(language));
        const QString text = QString::fromUtf8(read_file(path));
        ASSERT_FALSE(text.isEmpty()) << path.toStdString();
        // An empty catalogue holds no unfinished entry either, so at least one message is asked
        // for first.
        EXPECT_GT(text.count(QStringLiteral("<message>")), 0) << language;
        EXPECT_FALSE(text.contains(QStringLiteral("type=\"unfinished\""))) << language;
    }
}
