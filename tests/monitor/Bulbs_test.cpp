/*
 * Checks that the bulb icon follows the cached number of lights after one frame, and that the
 * icons chosen for 1, 2 and 3 lights exist among the bundled resources.
 */
#include "monitor/Bulbs.h"
#include "support/TestSupport.h"

namespace {

TEST(BulbsTest, IconFollowsTheLightsOnEveryFrame) {
    TestServices s;
    s.start();
    Bulbs bulbs;
    bulbs.set_data_store(s.store.get());
    bulbs.set_frame_loop(&s.loop);
    bulbs.classBegin();
    bulbs.componentComplete();
    EXPECT_TRUE(bulbs.icon().isEmpty());

    // The order of the rows matters too: from 5 lights the count falls to 0 and rises to 4, so the
    // icon must be cleared and then come back.
    struct Case {
        int lights_on;
        const char* icon;
    };
    const Case cases[] = {
        {1, "qrc:/qt/qml/Zelvo/assets/static/1bulb.png"},
        {2, "qrc:/qt/qml/Zelvo/assets/static/2bulb.png"},
        {3, "qrc:/qt/qml/Zelvo/assets/static/3bulb.png"},
        {5, "qrc:/qt/qml/Zelvo/assets/static/3bulb.png"},
        {0, ""},
        {4, "qrc:/qt/qml/Zelvo/assets/static/3bulb.png"},
    };
    for (const Case& c : cases) {
        s.store->cache().set_lights(c.lights_on, 0);
        s.loop.frame(1.0 / 60.0);
        EXPECT_EQ(bulbs.icon().toString().toStdString(), c.icon) << c.lights_on << " lights";
        EXPECT_EQ(bulbs.lights_on(), c.lights_on);
    }
}

TEST(BulbsTest, EveryIconIsABundledImage) {
    for (int lights : {1, 2, 3}) {
        const QString url = Bulbs::icon_for(lights).toString();
        ASSERT_TRUE(url.startsWith("qrc:"));
        // QFile names a resource ":/path", so the letters "qrc" are cut off and the colon stays.
        EXPECT_TRUE(QFile::exists(url.mid(3))) << url.toStdString();
    }
}

} // namespace
