#pragma once

#include <QRegularExpression>
#include <QString>

// Every Qt warning (QML's among them) fails the running test, save for a short allow-list of
// Qt-internal messages in TestMain.cpp. A test that provokes warnings on purpose names them:
//
//     ExpectQtWarnings guard("Broken.qml:4");   // a regular expression
//
// While the guard lives, warnings matching it pass (and are counted); when it ends without
// having seen one, the test fails too. Guards nest; the innermost match wins.
class ExpectQtWarnings {
public:
    explicit ExpectQtWarnings(const QString& pattern, bool required = true);
    ~ExpectQtWarnings();
    ExpectQtWarnings(const ExpectQtWarnings&) = delete;
    ExpectQtWarnings& operator=(const ExpectQtWarnings&) = delete;

    int hits() const { return m_hits; }

private:
    friend struct QtWarningsGate;
    QRegularExpression m_pattern;
    bool m_required;
    int m_hits = 0;
};
