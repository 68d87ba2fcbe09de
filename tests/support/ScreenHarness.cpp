/*
 * Shows a screen in a window shared by the whole process, sends it real mouse events and reads
 * back what it displays. The constructor builds the switcher, then the navigation over it, then
 * the QML publication, because later parts are handed earlier ones; the destructor takes the
 * screens down first. Lookups by name go through find_in under the open screen, so before open()
 * they find nothing. Input and geometry by name go through require, which turns a missing name
 * into a test failure instead of a null access.
 */
#include "support/ScreenHarness.h"

#include "navigation/GoBackRoutes.h"
#include "navigation/PlatformRequests.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// The app's QML module, for every test that shows a screen (a test file must not import it
// again).
Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

// One window for the whole process. The software scene graph frees the textures of deleted
// images only at a render, and keeps its cache past the window's end: after the last test two
// renders around a release empty it, so the leak check stays exact.
QQuickWindow& ScreenHarness::process_window() {
    // Made on first use, so a process that shows no screen has no window. The cleanup runs while
    // main's QGuiApplication still exists, which the destructor of a static object would not.
    static QQuickWindow* window = [] {
        auto* created = new QQuickWindow;
        at_tests_end([created] {
            // Retired screens must really be deleted first, or the render below would find their
            // images still alive and keep the textures.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            created->grabWindow();
            created->releaseResources();
            created->grabWindow();
            delete created;
        });
        return created;
    }();
    return *window;
}

ScreenHarness::ScreenHarness(TestServices& services, QSize size)
    : m_services(services), m_window(&process_window()) {
    // The fake clock starts at 22:13, inside the default night hours: a screen under test is
    // seen by day unless the test sets its night (the monitor looks at the hours every second).
    if (services.store) {
        services.store->settings().set_config_whole("night_from_hour", 0);
        services.store->settings().set_config_whole("night_until_hour", 0);
    }
    m_window->resize(size);
    // Screens are placed under the content item, so it gets its size now instead of waiting for
    // the window's resize event.
    m_window->contentItem()->setSize(QSizeF(size));
    m_switcher = std::make_unique<SceneSwitcher>(m_engine, m_window->contentItem());
    // The app's routes, as main hands them over, so go-back behaves as in the app.
    m_switcher->set_go_back_routes(app_go_back_routes());
    m_navigation = std::make_unique<Navigation>(*m_switcher, *services.store);
    // The platform's requests as main wires them: each saves both files first.
    connect_platform_requests(m_platform, *services.store, *m_navigation, nullptr);
    // Published before a screen opens, since QML bindings are evaluated while the screen is being
    // created.
    m_publication = std::make_unique<ScopedPublication>(qml_services(services, m_navigation.get()));
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window, kRenderWait));
}

ScreenHarness::~ScreenHarness() {
    // The window outlives this harness, so a button left down would carry over into the next test.
    if (m_pressed)
        QTest::mouseRelease(m_window, Qt::LeftButton);
    // The switcher deletes its screens; the ones it retired may still wait in the event queue.
    m_switcher.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No screen is left to use the published objects by now. The navigation goes after the
    // publication, which was given its address.
    m_publication.reset();
    m_navigation.reset();
}

bool ScreenHarness::open(const QString& name) {
    if (m_switcher->change_scene(name))
        return true;
    // The resolved URL is in the message so that a wrong folder shows as readily as a misspelt
    // name.
    ADD_FAILURE() << "the screen " << name.toStdString() << " did not open from "
                  << m_switcher->scene_url(name).toString().toStdString();
    return false;
}

void ScreenHarness::set_scenes_folder(const QString& folder) {
    m_switcher->set_base_url(QUrl::fromLocalFile(folder));
}

QVariant ScreenHarness::property(const QString& object_name, const char* name) const {
    QObject* object = find(object_name);
    return object ? object->property(name) : QVariant();
}

QAccessibleInterface* ScreenHarness::accessible(const QString& object_name) const {
    QObject* object = find(object_name);
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QString ScreenHarness::press_as_screen_reader(const QString& object_name) const {
    QAccessibleInterface* face = accessible(object_name);
    const bool pressable = face && face->actionInterface();
    EXPECT_TRUE(pressable) << object_name.toStdString();
    // EXPECT_TRUE only records the failure, so a null interface still has to be kept from the
    // calls below.
    if (!pressable)
        return {};
    // Read before the action, because the press may rename the control or close its screen.
    const QString name = face->text(QAccessible::Name);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return name;
}

bool ScreenHarness::shown(const QString& object_name) const {
    auto* item = find<QQuickItem>(object_name);
    return item && item->isVisible();
}

QStringList ScreenHarness::shown_texts() const {
    QStringList texts;
    // An invisible item ends its branch, as its children are not visible either. The walk follows
    // childItems, not QObject children, to reach what Repeaters made; a parent's text comes before
    // its children's.
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        // Matched by class name because QQuickText is not in Qt's public headers; inherits also
        // accepts QML types built on Text.
        if (item->inherits("QQuickText"))
            texts << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    if (root())
        walk(root());
    return texts;
}

void ScreenHarness::run(double seconds, double step) {
    m_services.run(seconds, step);
    QCoreApplication::processEvents();
}

bool ScreenHarness::run_frames_until(const std::function<bool()>& done, double bound_seconds) {
    // Rounded, so that a quotient just under a whole number does not lose a frame: 1.0 s at 60 Hz
    // is 60 frames. The condition is tested before each frame, so one that already holds runs
    // none, and once more after the last.
    const long frames = std::lround(bound_seconds / kFrame);
    for (long i = 0; i < frames; ++i) {
        if (done())
            return true;
        run(kFrame);
    }
    return done();
}

QPoint ScreenHarness::centre_of(const QQuickItem& item) {
    // Taken at the moment of the call, through the transforms of the item and its ancestors.
    // Halves are rounded: an item 101 wide at x 0 gives 50.5, so 51.
    return item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
}

QQuickItem* ScreenHarness::require(const QString& object_name) const {
    auto* item = find<QQuickItem>(object_name);
    if (!item)
        ADD_FAILURE() << "no item named " << object_name.toStdString() << " on the screen";
    return item;
}

bool ScreenHarness::click(const QString& object_name) {
    QQuickItem* item = require(object_name);
    if (item)
        click_at(centre_of(*item));
    // Only whether the pointer is null is returned; the item is not touched again, since the click
    // may have closed its screen.
    return item;
}

bool ScreenHarness::press(const QString& object_name) {
    QQuickItem* item = require(object_name);
    if (item)
        press_at(centre_of(*item));
    return item;
}

bool ScreenHarness::release(const QString& object_name) {
    QQuickItem* item = require(object_name);
    // The centre is worked out afresh, so an item that moved since press() is released at its new
    // place.
    if (item)
        release_at(centre_of(*item));
    return item;
}

bool ScreenHarness::drag(const QString& object_name, QPointF offset, int steps) {
    QQuickItem* item = require(object_name);
    // Both ends are fixed before the press, so an item that follows the pointer does not shift its
    // own target.
    if (item)
        drag_at(centre_of(*item), centre_of(*item) + offset.toPoint(), steps);
    return item;
}

void ScreenHarness::drag_at(QPoint from, QPoint to, int steps) {
    press_at(from);
    // Multiplying before dividing makes the last move land exactly on `to`. For an offset of
    // (-120, 50) in 8 steps the first move is (-15, 6), rounded from 6.25, and the last is the
    // full offset. With 0 steps there is a press and a release but no move.
    for (int i = 1; i <= steps; ++i)
        move_to(from + (to - from) * i / steps);
    release_at(to);
}

void ScreenHarness::click_at(QPoint point) {
    press_at(point);
    release_at(point);
}

void ScreenHarness::press_at(QPoint point) {
    QTest::mousePress(m_window, Qt::LeftButton, {}, point);
    m_pressed = Qt::LeftButton;
}

void ScreenHarness::release_at(QPoint point) {
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, point);
    m_pressed = {};
}

void ScreenHarness::move_to(QPoint point) {
    QTest::mouseMove(m_window, point);
}

QImage ScreenHarness::grab() {
    return m_window->grabWindow();
}

void ScreenHarness::save_screenshot(const QString& name) {
    // scripts/screenshots gathers them elsewhere, for the documentation.
    const QString folder = qEnvironmentVariableIsEmpty("ZELVO_SCREENSHOT_DIR")
                               ? QStringLiteral(ZELVO_BINARY_DIR "/screenshots")
                               : qEnvironmentVariable("ZELVO_SCREENSHOT_DIR");
    // QImage::save creates no folders; mkpath makes the missing parents too and also succeeds when
    // the folder exists.
    QDir().mkpath(folder);
    const QImage image = grab();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

QRectF ScreenHarness::scene_rect(const QString& object_name) const {
    QQuickItem* item = require(object_name);
    // For a rotated or scaled item this is the upright box around its drawn shape, not its own
    // width and height.
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

void ScreenHarness::expect_within_window(std::initializer_list<const char*> object_names) const {
    const QRectF window(QPointF(0, 0), QSizeF(m_window->size()));
    // A box that touches the window's edge counts as inside. The empty box of a missing item does
    // not, so its name fails here as well as in require.
    for (const char* name : object_names)
        EXPECT_TRUE(window.contains(scene_rect(QString::fromLatin1(name)))) << name;
}

void ScreenHarness::expect_touch_targets(std::initializer_list<const char*> object_names) const {
    for (const char* name : object_names) {
        const QRectF box = scene_rect(QString::fromLatin1(name));
        EXPECT_GE(box.width(), 48) << name;
        EXPECT_GE(box.height(), 48) << name;
    }
}

void ScreenHarness::expect_feet_on_screen(const QString& mascot_name) const {
    const QRectF mascot = scene_rect(mascot_name);
    // The feet end by row 384, so testing row 390 keeps 6 rows in 400 to spare. A mascot 400 high
    // at y 90 passes in a window 480 high (90 + 390 = 480), though its box reaches 490.
    EXPECT_LE(mascot.top() + mascot.height() * 390 / 400, m_window->height());
    EXPECT_GE(mascot.top(), 0);
}

QObject* ScreenHarness::find_in(QQuickItem* item, const QString& object_name) {
    // The QObject tree is searched first, in full, which also finds objects that are not items,
    // such as timers. The loop then follows the visual children for items without a QObject parent
    // here. The item's own name is not compared, and of several equal names the first one met
    // wins.
    if (QObject* found = item->findChild<QObject*>(object_name))
        return found;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == object_name)
            return child;
        if (QObject* found = find_in(child, object_name))
            return found;
    }
    return nullptr;
}
