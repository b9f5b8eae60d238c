#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Tells screen readers a sentence without moving the focus: what the program did, or a tip that
// follows the caret. Qt 6.4 has no announcements; a window's announcer is an object screen
// readers see as a notification, named by the sentence, that says it is showing each time it
// has one (Orca speaks a notification as it shows). Nothing is drawn.
class Announcer : public QObject
{
    Q_OBJECT

public:
    // Says the text through the announcer of the widget's window.
    static void Announce(QWidget *widget, const QString &text);
    // The announcer of the widget's window, made on first use.
    static Announcer *Of(QWidget *widget);

    QString Text() const { return m_text; }
    QWidget *Window() const;

signals:
    // Each sentence, also where no screen reader listens.
    void Announced(const QString &text);

private:
    explicit Announcer(QWidget *window);
    QString m_text;
};
