#pragma once

#include <QObject>

// What the play-time lock asks of the mascot's mood. The monitor's state machine answers it;
// a test may stand in with a class of its own.
class MoodSource {
public:
    virtual ~MoodSource() = default;
    virtual bool is_not_fine() const = 0;
};

#define ZELVO_MOOD_SOURCE_IID "org.zelvo.MoodSource"
Q_DECLARE_INTERFACE(MoodSource, ZELVO_MOOD_SOURCE_IID)
