#pragma once

// The program's window built in plain Qt: the same panes and buttons at the same places in the
// same fonts, each object named as the program names its own, and the two buttons doing the
// same work in plain Qt (the table row by row into the upper pane; t11_Butt2.txt from the
// current folder read with QFile, decoded with QStringDecoder and put in with setPlainText).
// t11_uvod.txt from the current folder is read into the lower pane as UTF-8.

#include <QByteArray>

class QWidget;

// `encoding` is how the second button decodes its file: a QStringDecoder name, "utf-8" by default.
void BuildSameWindow(QWidget &window, const QByteArray &encoding = "utf-8");
