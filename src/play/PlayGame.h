#pragma once

#include <QPointF>
#include <QString>

#include <optional>

class Random;

// One game of the play screen as the play frame drives it. The frame owns the state, the step
// markers, the clock against the record, the faces, the labels and the pointing finger; a game
// owns what it puts on the screen and asks the frame for the rest through its Host. The frame
// starts a game, gives it every frame, forwards its input while it runs and stops it when the
// state changes, whichever way (a finished game, the other game, the screen going).
class PlayGame {
public:
    // What a game may ask of the frame it runs in; no more.
    class Host {
    public:
        enum class Face { Happy, Fun };
        // Shows the face for its time. With `tell_when_over` the game hears face_ended() when
        // the face's time is up, if it still runs then.
        virtual void show_face(Face face, bool tell_when_over) = 0;
        // One of the screen's sound effects by name.
        virtual void sound(const QString& name) = 0;
        // Hides the next step marker; returns how many stay shown.
        virtual int step() = 0;
        // The player has begun a move of their own: no hint now.
        virtual void player_acted() = 0;
        // The last step was made: the frame stops the clock against the record and goes back
        // to the choice of a game, which stops this one.
        virtual void finished() = 0;
        virtual Random& random_source() = 0;

    protected:
        ~Host() = default;
    };

    // Where the finger points while the player waits, and which hint it plays there.
    struct Hint {
        QString name;
        QPointF point;
    };

    virtual ~PlayGame() = default;

    // The key of this game's record among the highscores.
    virtual const char* record_name() const = 0;
    // The screen has started, with the layout's values set.
    virtual void open() {}
    virtual void start() = 0;
    virtual void stop() = 0;
    // Every frame, running or not.
    virtual void frame(double /*delta*/) {}
    virtual std::optional<Hint> hint() const = 0;
    virtual void face_ended() {}
};
