#pragma once

#include "UnicodeString.h"

#include <string>
#include <string_view>
#include <vector>

// The stored description of a form: a tree of objects, each with its properties in stored
// order. The text form is UTF-8:
//
//   object Form1: TForm1
//     Caption = 'ASCII tabulka'        a string; '' stands for one quote
//     Font.Height = -11                an integer
//     Color = clBtnFace                an identifier
//     Font.Style = [fsBold]            a set of identifiers
//     Lines.Strings = ('Memo1')        a list of strings
//     Icon.Data = {0000010002...}      bytes in hexadecimal, over any number of lines
//     object Memo1: TMemo
//       ...
//     end
//   end
//
// Blank lines and lines starting with // are ignored.

struct FormValue
{
    enum class Kind { Integer, String, Identifier, Set, StringList, Binary };

    Kind kind = Kind::Integer;
    long long integer = 0;
    UnicodeString string;
    std::string identifier;
    std::vector<std::string> set;
    std::vector<UnicodeString> strings;
    std::string bytes;
};

struct FormProperty
{
    std::string name;
    FormValue value;
    int line = 0;
};

struct FormObject
{
    std::string name;
    std::string className;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
    int line = 0;
};

// Throws EReadError naming the line of the first fault.
FormObject ParseFormText(std::string_view text);

// How an error in the description begins: "Form description, line 12: ".
std::string FormLine(int line);
