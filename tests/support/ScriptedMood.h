#pragma once

#include "singletons/MoodSource.h"

#include <QObject>

// A mood the test decides, for the play-time lock; QML test scenes know it as ZelvoTest's
// ScriptedMood (see register_scripted_mood).
class ScriptedMood : public QObject, public MoodSource {
    Q_OBJECT
    Q_INTERFACES(MoodSource)
    Q_PROPERTY(bool not_fine MEMBER not_fine)
public:
    using QObject::QObject;
    bool not_fine = false;
    bool is_not_fine() const override { return not_fine; }
};

// Makes `import ZelvoTest` offer ScriptedMood; once per process is enough, more is harmless.
void register_scripted_mood();
