#include "platform/InterfaceLanguage.h"

#include "platform/ShownNumbers.h"

#include <QCoreApplication>

namespace {
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

bool load(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("zelvo"), QStringLiteral("_"),
                           QStringLiteral(":/qt/qml/Zelvo/i18n"));
}
} // namespace

InterfaceLanguage::InterfaceLanguage(const QLocale& wanted) : m_previous(QLocale()) {
    if (load(m_translator, wanted))
        m_locale = wanted;
    else {
        m_locale = kEnglish;
        (void)load(m_translator, kEnglish);
    }
    m_installed = !m_translator.isEmpty() && QCoreApplication::installTranslator(&m_translator);
    // QML's own formatting and QLocale() in the logic follow the texts, not the process's locale.
    QLocale::setDefault(m_locale);
    ShownNumbers::set_language(m_locale);
}

InterfaceLanguage::~InterfaceLanguage() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    QLocale::setDefault(m_previous);
    ShownNumbers::set_language(m_previous.language() == QLocale::C ? kEnglish : m_previous);
}
