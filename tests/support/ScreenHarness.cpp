#include "support/ScreenHarness.h"

#include <QCoreApplication>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// The app's QML module, for every test that shows a screen (a test file must not import it
// again).
Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

// Qt Quick's software scene graph (6.4) keeps the textures it makes for images past the end of
// the process. Full stacks let the suppression name the place instead of all of QImage.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QSGRenderContext::textureForFactory\n";
}

namespace {
// One window for the whole process: the scene graph keeps its texture cache per window and
// frees it at no point a test could wait for.
QQuickWindow* shared_window() {
    static QQuickWindow* window = new QQuickWindow;
    return window;
}
} // namespace

ScreenHarness::ScreenHarness(TestServices& services, QSize size)
    : m_services(services), m_window(shared_window()) {
    m_window->resize(size);
    m_window->contentItem()->setSize(QSizeF(size));
    m_switcher = std::make_unique<SceneSwitcher>(m_engine, m_window->contentItem(), &services.loop);
    m_publication =
        std::make_unique<ScopedPublication>(qml_services(services, m_switcher.get(), &m_platform));
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window, kRenderWait));
}

ScreenHarness::~ScreenHarness() {
    if (m_pressed)
        QTest::mouseRelease(m_window, Qt::LeftButton);
    // The switcher deletes its screens; the ones it retired may still wait in the event queue.
    m_switcher.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_publication.reset();
}

bool ScreenHarness::open(const QString& name) {
    if (m_switcher->change_scene(name))
        return true;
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

bool ScreenHarness::shown(const QString& object_name) const {
    auto* item = find<QQuickItem>(object_name);
    return item && item->isVisible();
}

void ScreenHarness::run(double seconds, double step) {
    m_services.run(seconds, step);
    QCoreApplication::processEvents();
}

bool ScreenHarness::run_frames_until(const std::function<bool()>& done, double bound_seconds) {
    const long frames = std::lround(bound_seconds / kFrame);
    for (long i = 0; i < frames; ++i) {
        if (done())
            return true;
        run(kFrame);
    }
    return done();
}

QPoint ScreenHarness::centre_of(const QQuickItem& item) {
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
    if (item)
        release_at(centre_of(*item));
    return item;
}

bool ScreenHarness::drag(const QString& object_name, QPointF offset, int steps) {
    QQuickItem* item = require(object_name);
    if (!item)
        return false;
    const QPoint start = centre_of(*item);
    press_at(start);
    for (int i = 1; i <= steps; ++i)
        move_to(start + (offset * double(i) / steps).toPoint());
    release_at(start + offset.toPoint());
    return true;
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
