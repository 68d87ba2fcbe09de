/*
 * Opens the app's screens in the states, window sizes and languages listed in its tables, keeps a
 * screenshot of each, and fails on text that is clipped or overlapped and on pages that scroll
 * without a hint. STATES says how to reach each state, cases() combines it with sizes and
 * languages, and the ScreenFit test runs one combination on freshly filled services. A separate
 * test measures the contrast of the theme's text colours against their backgrounds. The last part
 * turns the layout checks on small QML fixtures whose problems are known, so that a silent check
 * is not mistaken for a good screen.
 */
#include "support/ScreenFit.h"
#include "support/ScreenHarness.h"
#include "support/Waits.h"

#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

// Screens whose look is still being finished, each with what is left. Their screenshots are
// kept and their problems listed, but they do not fail until they leave this set.
const std::map<std::string, std::string> NOT_YET_FINISHED = {};

struct Size {
    int width;
    int height;
};
// The shapes differ as well as the sizes: width to height is 1.67, 1.71 and 1.6, so the later two
// are relatively wider and relatively taller than the first.
const Size SIZES[] = {{800, 480}, {1024, 600}, {1280, 800}};
const char* const LANGUAGES[] = {"en", "fi"};

// One state of one screen, as a person would bring it about.
struct ScreenState {
    const char* name;   // names the screenshot too
    const char* screen; // the scene that is opened
    // Runs once the screen is open and has had half a second of frames. It may use ASSERT macros,
    // but these leave only the function itself; the test body looks for a fatal failure
    // afterwards.
    std::function<void(ScreenHarness&)> bring_about;
};

void nothing(ScreenHarness&) {}

// Brings a named item into a page's view, as a person flicks to it.
void scroll_to(ScreenHarness& h, const QString& name) {
    h.grab(); // lays out
    auto* item = h.find<QQuickItem>(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    // Climbs from the item to the nearest flickable around it and scrolls only that one. An item
    // outside any flickable is left where it is. The class is matched by name because its C++
    // header is private to Qt.
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable"))
            continue;
        // The box is relative to the visible part of the page, so what is already scrolled away
        // must be added back: with contentY 100 and a box top of 250, the item starts at 350 in
        // the content.
        const QRectF box = item->mapRectToItem(at, QRectF(0, 0, item->width(), item->height()));
        const double top = at->property("contentY").toDouble() + box.top();
        // The furthest the page can scroll. The lower limit of 0 covers content shorter than the
        // page, where std::clamp would otherwise get an upper bound below its lower one.
        const double most = std::max(0.0, at->property("contentHeight").toDouble() - at->height());
        // Aims to put the item a quarter of the way down the page. With a page 400 high, content
        // of 900 and an item at 700, the aim is 600, but the limit of 500 holds and the item shows
        // lower down.
        at->setProperty("contentY", std::clamp(top - at->height() / 4, 0.0, most));
        h.grab();
        return;
    }
}

// Scrolls first because a click has to land on something inside the view, then runs a few frames
// so that the page can react before the next step.
void click_in_view(ScreenHarness& h, const QString& name) {
    scroll_to(h, name);
    ASSERT_TRUE(h.click(name));
    h.run(0.1);
}

const ScreenState STATES[] = {
    {"AppSettings", "AppSettings", nothing},
    {"AppSettings_WhatIsSent", "AppSettings",
     [](ScreenHarness& h) {
         click_in_view(h, "WhatIsSentButton");
         // The entry is not there right after the click, so frames run until it can be found;
         // scrolling to it earlier would fail.
         ASSERT_TRUE(h.run_frames_until([&] { return h.find<QQuickItem>("File_data"); }));
         scroll_to(h, "File_data");
     }},
    {"AppSettings_RawFile", "AppSettings",
     [](ScreenHarness& h) {
         // Takes the same first steps as the state above, because each case starts from a newly
         // opened screen and no state builds on another.
         click_in_view(h, "WhatIsSentButton");
         ASSERT_TRUE(h.run_frames_until([&] { return h.find<QQuickItem>("File_data"); }));
         click_in_view(h, "ShowRawButton_data");
         ASSERT_TRUE(h.shown("RawFileView"));
     }},
    {"AppSettings_UploadFailed", "AppSettings",
     [](ScreenHarness& h) {
         // Opens the dialog directly, so no upload has to fail for its layout to be checked.
         QMetaObject::invokeMethod(h.find("UploadFailedDialog"), "open");
         h.run(0.1);
     }},
    {"AppSettings_Bottom", "AppSettings", [](ScreenHarness& h) { scroll_to(h, "About"); }},
    {"SensorSettings", "SensorSettings", nothing},
    {"SensorSettings_Selected", "SensorSettings",
     [](ScreenHarness& h) {
         h.run(0.1);
         ASSERT_TRUE(h.click("SensorItem_0"));
         h.run(0.1);
     }},
    {"SensorSettings_SelectedBottom", "SensorSettings",
     [](ScreenHarness& h) {
         h.run(0.1);
         ASSERT_TRUE(h.click("SensorItem_1"));
         scroll_to(h, "ConfigureSensorButton");
     }},
    {"SensorSettings_Remove", "SensorSettings",
     [](ScreenHarness& h) {
         h.run(0.1);
         ASSERT_TRUE(h.click("SensorItem_0"));
         ASSERT_TRUE(h.click("RemoveSensorButton"));
         ASSERT_TRUE(h.shown("RemoveSensorDialog"));
     }},
    // The mascot comes on after its first wait, once its strip is decoded (on a thread, in real
    // time); a monitor without it is not what a person sees.
    {"Monitor", "Monitor",
     [](ScreenHarness& h) {
         auto* mascot = h.find<QQuickItem>(QStringLiteral("mascot"));
         ASSERT_NE(mascot, nullptr);
         // The first of two waits: frames advance until the mascot has been given an animation.
         // The name alone does not mean that a picture is on screen yet.
         ASSERT_TRUE(h.run_frames_until(
             [&] { return !mascot->property("animation").toString().isEmpty(); }));
         // The second wait runs in real time, since decoding happens on another thread. It is an
         // EXPECT, so a mascot that never appears fails the case but the screenshot is still
         // taken.
         EXPECT_TRUE(QTest::qWaitFor(
             [&] {
                 // Frames have to go on during the wait, or the item would get no chance to take
                 // up the decoded strip.
                 h.run(kFrame);
                 return !mascot->property("shown").toString().isEmpty();
             },
             kRenderWait));
     }},
    {"Questionnaire", "Questionnaire", nothing},
    {"Charts", "Charts", nothing},
    {"Play", "Play", nothing},
};

struct Case {
    // Points into STATES, which lasts as long as the program, so copies of a Case stay valid.
    const ScreenState* state;
    Size size;
    const char* language;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    // 13 states, 3 sizes and 2 languages give 78 cases. A new row in any of the tables multiplies
    // through the others.
    for (const ScreenState& state : STATES)
        for (const Size& size : SIZES)
            for (const char* language : LANGUAGES)
                all.push_back({&state, size, language});
    return all;
}

// Serves as test name and as screenshot name, for example Monitor_en_800x480. GoogleTest accepts
// only letters, digits and underscores here and needs names to be unique, so state names must keep
// to that.
std::string case_name(const Case& c) {
    return std::string(c.state->name) + "_" + c.language + "_" + std::to_string(c.size.width) +
           "x" + std::to_string(c.size.height);
}

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << case_name(c);
}

class ScreenFit : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        s.start();
        // A household with a named sensor or two, some history and readings of every kind the
        // screens show, so lists and summaries hold what a real one does.
        const qint64 now = s.clock.unix_time();
        struct Reading {
            const char* type;
            const char* uuid;
            int code;
            double value;
            // Seconds before the present, so the list runs from a reading one minute old to one
            // three days old.
            qint64 ago;
        };
        const Reading readings[] = {
            {"t", "bathroom-temperature-and-humidity-0042", 1, 23.4, 7200},
            {"t", "bathroom-temperature-and-humidity-0042", 1, 23.9, 120},
            {"b", "livingroom-window", 2, 180.0, 600},
            {"t", "livingroom-window", 1, 21.2, 600},
            {"v", "livingroom-window", 1024, 3.87, 600},
            {"e", "meter", 64, 12.0, 60},
            {"w", "kitchen-sink", 256, 1.5, 3 * 86400},
        };
        for (const Reading& r : readings)
            s.sensors->record_measurement_value("127.0.0.1", r.type, r.uuid, r.code, r.value,
                                                now - r.ago);
        // Only two of the four sources get a name, so the screens have to cope with sensors both
        // with and without one.
        s.store->settings().set_sensor_name("livingroom-window", "Living room by the window");
        s.store->settings().set_sensor_name("bathroom-temperature-and-humidity-0042", "Bathroom");
    }
    // Withdraws the published services before s is destroyed, so that no pointers to it are left
    // for a later test.
    void TearDown() override { publish_services({}); }

    TestServices s;
};

// Opens the screen in the state, size and language of the case, keeps what it shows as a
// screenshot, and fails on a text cut off or drawn over another, or a page that scrolls
// without showing so.
TEST_P(ScreenFit, NothingClippedNothingOverlapping) {
    const Case& c = GetParam();
    // Made before the harness so that the screen's texts are created in this language, and kept
    // alive until the harness is gone.
    const InterfaceLanguage language{QLocale(QString::fromLatin1(c.language))};
    // Without this check a missing catalogue could let the case pass in some other language than
    // its name says.
    ASSERT_EQ(language.locale().language(), QLocale(QString::fromLatin1(c.language)).language())
        << "no catalogue for " << c.language;
    ScreenHarness h(s, QSize(c.size.width, c.size.height));
    ASSERT_TRUE(h.open(QString::fromLatin1(c.state->screen)));
    h.run(0.5);
    c.state->bring_about(h);
    // An ASSERT inside bring_about or its helpers returns only from there. Stopping here avoids a
    // screenshot and a list of problems for a state that was never reached.
    if (HasFatalFailure())
        return;
    h.run(0.2);
    // Pictures load on a thread of their own (the mascot's strips): the screenshot waits for them.
    EXPECT_TRUE(h.run_frames_until([&] {
        // Status 2 is Image.Loading. Null, ready and failed pictures do not hold up the wait.
        for (const QQuickItem* item : h.root()->findChildren<QQuickItem*>())
            if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
                return false;
        return true;
    })) << "a picture was still loading";
    h.grab(); // lays out what changed
    // Saved before the problems are looked for, so a failing case leaves its picture too.
    h.save_screenshot(QString::fromStdString(case_name(c)));

    std::vector<FitProblem> problems = fit_problems(*h.root());
    for (FitProblem& problem : scroll_problems(*h.root()))
        problems.push_back(std::move(problem));
    // Looked up by scene, not by state, so one entry excuses all states of that screen. A listed
    // screen is skipped with its problems shown, or passes if it has none.
    const auto unfinished = NOT_YET_FINISHED.find(c.state->screen);
    if (unfinished != NOT_YET_FINISHED.end()) {
        if (!problems.empty())
            GTEST_SKIP() << "not yet finished (" << unfinished->second << "):\n"
                         << describe(problems);
        return;
    }
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, ::testing::ValuesIn(cases()),
                         [](const auto& param_info) { return case_name(param_info.param); });

// Text a household must read stands out from what it is drawn on by 4.5:1 at least (links
// included); a card's translucency is laid over the page's colour.
TEST(ThemeContrast, TextOnEveryBackgroundItIsDrawnOnIsReadable) {
    TestServices s;
    s.start();
    ScreenHarness h(s); // an engine that finds the app's module
    QQmlComponent component(&h.engine());
    component.setData("import QtQuick\nimport Zelvo\nQtObject { property var theme: Theme }",
                      QUrl(QStringLiteral("file:///theme.qml")));
    std::unique_ptr<QObject> holder(component.create());
    ASSERT_TRUE(holder) << component.errorString().toStdString();
    auto* theme = holder->property("theme").value<QObject*>();
    ASSERT_NE(theme, nullptr);
    // A misspelt or missing theme property gives an invalid colour. That is reported by name, and
    // the remaining pairs are still checked.
    const auto colour = [&](const char* name) {
        const QColor c = theme->property(name).value<QColor>();
        EXPECT_TRUE(c.isValid()) << name;
        return c;
    };
    // Plain alpha blending for each channel: white at 80 % over black gives 0.8, and an opaque top
    // colour comes out unchanged. The result is itself opaque, so its luminance is well defined.
    const auto over = [](QColor top, QColor below) {
        const double a = top.alphaF();
        return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                                float(top.greenF() * a + below.greenF() * (1 - a)),
                                float(top.blueF() * a + below.blueF() * (1 - a)));
    };
    // Relative luminance as WCAG defines it: each channel is made linear, then weighted by how
    // bright it looks. White gives 1 and black 0.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    struct Pair {
        const char* text;
        const char* background;
    };
    // Lists the combinations to be checked; a colour newly used for text on some background is
    // covered only once its pair is added here. A name can stand on either side, as danger does.
    const Pair pairs[] = {
        {"ink", "card"},         {"inkSoft", "card"},     {"link", "card"},
        {"link", "cardSolid"},   {"linkPressed", "card"}, {"danger", "card"},
        {"ink", "well"},         {"inkSoft", "well"},     {"ink", "plain"},
        {"ink", "selected"},     {"inkSoft", "selected"}, {"inkOnDark", "action"},
        {"inkOnDark", "danger"}, {"ink", "field"},        {"inkOnDark", "actionPressed"},
        {"ink", "cardSolid"},
    };
    const QColor page = colour("page");
    for (const Pair& p : pairs) {
        const QColor background = over(colour(p.background), page);
        const double a = luminance(colour(p.text));
        const double b = luminance(background);
        // The lighter colour always goes on top of the fraction, so dark on light and light on
        // dark are treated alike. Equal colours give 1, black on white 1.05 / 0.05 = 21.
        const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        EXPECT_GE(ratio, 4.5) << p.text << " on " << p.background;
    }
}

// The checks themselves, on small scenes made to hold the faults they look for.
struct Fixture {
    const char* name;
    const char* qml;
    // Compared in full, with the kinds from fit_problems before those from scroll_problems. An
    // empty list means that the fixture must raise no complaint.
    std::vector<std::string> found; // the kinds of problems, in order
};

void PrintTo(const Fixture& f, std::ostream* os) {
    *os << f.name;
}

class ScreenFitChecks : public ::testing::TestWithParam<Fixture> {};

TEST_P(ScreenFitChecks, FindWhatAPersonWouldSee) {
    TestServices s;
    s.start();
    ScreenHarness h(s);
    QQmlComponent component(&h.engine());
    // Wraps the fixture in a root of 800 by 480, so positions in it can be read against that size:
    // a text at x 780 has 20 px left before the edge.
    component.setData(QByteArray("import QtQuick\nItem { width: 800; height: 480\n") +
                          GetParam().qml + "\n}",
                      QUrl(QStringLiteral("file:///fixture.qml")));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(made.get());
    // Puts the item into the window so that it is laid out and drawn. This sets only the visual
    // parent; the unique_ptr still owns the item and deletes it before the harness goes.
    root->setParentItem(h.window().contentItem());
    h.grab();
    std::vector<std::string> kinds;
    std::vector<FitProblem> problems = fit_problems(*root);
    for (FitProblem& problem : scroll_problems(*root))
        problems.push_back(std::move(problem));
    for (const FitProblem& problem : problems)
        kinds.push_back(problem.what);
    EXPECT_EQ(kinds, GetParam().found) << describe(problems);
}

// Faults stand beside near misses that must stay silent. The two pages that scroll differ only in
// the Rectangle whose flickable property points at the page, which is what counts as a hint. The
// dialog fixture covers the window with a filled item, so the text beneath it is not an overlap.
// Word wrap does not break inside a word, which is why a long one is still clipped.
const Fixture FIXTURES[] = {
    {"FitsAndApart",
     R"(Text { width: 300; text: "Short" }
        Text { y: 100; width: 300; text: "Another"; wrapMode: Text.WordWrap })",
     {}},
    {"TooWideForItsBox", R"(Text { width: 40; text: "A caption that does not fit" })", {"clipped"}},
    {"ElidedByDesign",
     R"(Text { width: 40; text: "A caption that does not fit"; elide: Text.ElideRight })",
     {}},
    {"AWordTooLongForItsWrappedLines",
     R"(Text { width: 60; wrapMode: Text.WordWrap; font.pixelSize: 20; text: "Suuri sähkönkulutus" })",
     {"clipped"}},
    {"TallerThanItsBox", R"(Text { width: 300; height: 5; text: "Tall" })", {"clipped"}},
    {"OutOfTheWindow", R"(Text { x: 780; text: "Past the edge" })", {"clipped"}},
    {"OutOfAClippingBox",
     R"(Item { width: 50; height: 50; clip: true; Text { x: 30; text: "Cut off here" } })",
     {"clipped"}},
    {"ScrolledOutOfAPageIsNoClip",
     R"(Flickable { id: page; width: 200; height: 50; contentHeight: 300; clip: true
            Text { y: 200; text: "Below" } }
        Rectangle { property Item flickable: page; x: 200; width: 4; height: 20 })",
     {}},
    {"APageThatScrollsUnseen",
     R"(Flickable { width: 200; height: 50; contentHeight: 300; clip: true })",
     {"no scroll hint"}},
    {"APageThatScrollsWithAHint",
     R"(Flickable { id: page; width: 200; height: 50; contentHeight: 300; clip: true }
        Rectangle { property Item flickable: page; x: 200; width: 4; height: 20 })",
     {}},
    {"TwoTextsOverEachOther",
     R"(Text { text: "First" }
        Text { x: 10; text: "Second" })",
     {"overlap"}},
    {"OnlyTheOpenDialogCounts",
     R"(Text { text: "Beneath" }
        Rectangle { z: 100; anchors.fill: parent; Text { text: "Dialog" } })",
     {}},
    {"HiddenTextsDoNotCount",
     R"(Text { text: "First" }
        Text { visible: false; text: "Second" })",
     {}},
};

// The fixture's name becomes part of the test name, so it too may hold only letters, digits and
// underscores and must not occur twice.
INSTANTIATE_TEST_SUITE_P(Fixtures, ScreenFitChecks, ::testing::ValuesIn(FIXTURES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
