#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers every error box with OK as soon as it shows, and keeps what each one said.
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
                titles << box->windowTitle();
                texts << box->text();
                icons << box->icon();
                if (onShown)
                    onShown();
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_poll.start();
    }

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    std::function<void()> onShown; // runs while the box is still open

private:
    QTimer m_poll;
};
