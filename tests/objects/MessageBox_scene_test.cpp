// A modal message as a screen reader meets it: absent while closed, then focused and read, and
// the focus back where it was once it closes.
#include "support/ScreenHarness.h"

#include <QAccessible>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

namespace {

// The scene is written out as QML text and loaded from a temporary folder, so the opener, the box
// and its wording stand right beside the expectations that quote them.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        QFile scene(dir.filePath(QStringLiteral("MessageOnly.qml")));
        ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
        scene.write(
            "import QtQuick\nimport Zelvo\n"
            "Item { width: 800; height: 480\n"
            "    TouchButton { objectName: \"Opener\"; text: \"Remove\"; onClicked: box.open() }\n"
            "    MessageBox { id: box; objectName: \"Box\"; title: \"Remove the sensor?\"\n"
            "        text: \"Its readings stay.\"; cancelText: \"Keep\" }\n}\n");
        scene.close();
        // Accessibility is state of the whole process: it goes on before the harness loads the
        // scene, and off again in TearDown so that it does not reach later tests.
        QAccessible::setActive(true);
        harness = std::make_unique<ScreenHarness>(s);
        harness->set_scenes_folder(dir.path() + QStringLiteral("/"));
        ASSERT_TRUE(harness->open(QStringLiteral("MessageOnly")));
    }
    void TearDown() override {
        // Reset by hand, since the member would otherwise outlive this method and still exist when
        // accessibility goes off.
        harness.reset();
        QAccessible::setActive(false);
    }

    QAccessibleInterface* face(const char* object) const { return harness->accessible(object); }
    void press(const char* object) const { harness->press_as_screen_reader(object); }
    QQuickItem* focused() const { return harness->window().activeFocusItem(); }

    // Members are destroyed in reverse order, so the harness goes before the services and the
    // folder it was set up with.
    TestServices s;
    QTemporaryDir dir;
    std::unique_ptr<ScreenHarness> harness;
};

TEST_F(MessageBoxTest, TakesTheFocusWhileOpenReadsItsMessageAndGivesTheFocusBack) {
    auto* opener = harness->find<QQuickItem>(QStringLiteral("Opener"));
    ASSERT_TRUE(opener);
    // Puts the focus in a known place, the one the last check expects it to return to.
    opener->forceActiveFocus();
    // Fetched while the box is closed and kept: each state() call below asks afresh, so one
    // interface is followed through closed, open and closed again.
    QAccessibleInterface* card = face("card");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->state().invisible) << "a closed message is in the tree";

    press("Opener");
    ASSERT_TRUE(harness->shown(QStringLiteral("Box")));
    EXPECT_FALSE(card->state().invisible);
    EXPECT_EQ(card->role(), QAccessible::AlertMessage);
    EXPECT_EQ(card->text(QAccessible::Name), "Remove the sensor?");
    EXPECT_EQ(card->text(QAccessible::Description), "Its readings stay.");
    EXPECT_EQ(face("cancelButton")->text(QAccessible::Name), "Keep");
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->objectName(), "confirmButton") << "the message did not take the focus";

    press("cancelButton");
    EXPECT_FALSE(harness->shown(QStringLiteral("Box")));
    EXPECT_TRUE(card->state().invisible);
    // With no item focused this is null, so it is asserted before the name is read.
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->objectName(), "Opener") << "the focus did not come back";
}

} // namespace
