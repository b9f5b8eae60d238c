#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Answers every error box with OK once it has been open for holdMs (at once by default), and
// keeps what each one said.
class ErrorBoxAnswerer : public QObject
{
public:
    explicit ErrorBoxAnswerer(QObject *parent = nullptr) : QObject(parent), m_poll(this)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                if (box != m_open) {
                    m_open = box;
                    m_openFor.start();
                    titles << box->windowTitle();
                    texts << box->text();
                    icons << box->icon();
                    if (onShown)
                        onShown();
                }
                if (m_openFor.elapsed() >= holdMs) {
                    m_open = nullptr;
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        m_poll.start();
    }

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    std::function<void()> onShown; // runs while the box is still open
    int holdMs = 0;

private:
    QTimer m_poll;
    QPointer<QMessageBox> m_open;
    QElapsedTimer m_openFor;
};
