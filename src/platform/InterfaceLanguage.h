#pragma once

#include <QLocale>
#include <QTranslator>

// The interface's language for as long as this lives: the catalogue the texts come from and the
// locale every shown number, time and date follows. A language without a catalogue falls back to
// English, from its own catalogue, which holds the singular and plural forms ("1 room", "2 rooms").
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(const QLocale& wanted);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    // The language the texts are in: `wanted` when its catalogue exists, else English.
    QLocale locale() const { return m_locale; }
    bool has_catalogue() const { return m_installed; }

private:
    QTranslator m_translator;
    QLocale m_locale;
    QLocale m_previous;
    bool m_installed = false;
};
