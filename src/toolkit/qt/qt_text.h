#pragma once
// The one place where the library's code page 932 texts meet Qt's Unicode.
#include <QFont>
#include <QString>
#include <string>

#include "dialog/widgets.h"

namespace velko::qt {

QString ToQt(const std::string& cp932);
// Throws text::EncodingError for a character code page 932 cannot hold.
std::string FromQt(const QString& text);
bool CanHold(const QString& text);

// A message-box text: CR LF and a lone CR become line breaks.
QString ToQtBoxText(const std::string& cp932);
// A caption for a widget that reads "&" as a mnemonic, shown literally.
QString ToQtLiteral(const std::string& cp932);

// The face asked for, with the installed Japanese fonts substituted for it.
QFont ToQFont(const dialog::Font& font);
void InstallFontSubstitutes(const std::string& cp932Face);

}  // namespace velko::qt
