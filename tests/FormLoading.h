#pragma once

#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"

#include <QString>
#include <string>

// Loads a description into a form and returns the EReadError's message, or "loaded".
inline QString ReadFormError(TForm *form, const std::string &description)
{
    try {
        ReadForm(form, description);
    } catch (const EReadError &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("loaded");
}
