/*
 * Registers the scripted mood with QML once, through a function-local static.
 */
#include "support/ScriptedMood.h"

#include <QQmlEngine>

void register_scripted_mood() {
    static const int type = qmlRegisterType<ScriptedMood>("ZelvoTest", 1, 0, "ScriptedMood");
    (void)type;
}
