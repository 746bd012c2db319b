#include "toolkit/qt/qt_text.h"

#include <QStringList>

#include "text/codec.h"

namespace velko::qt {

QString ToQt(const std::string& cp932) { return QString::fromStdString(text::Cp932ToUtf8(cp932)); }

std::string FromQt(const QString& text) { return text::Utf8ToCp932(text.toStdString()); }

bool CanHold(const QString& text) { return text::CanEncodeCp932(text.toStdString()); }

QString ToQtBoxText(const std::string& cp932) {
  QString s = ToQt(cp932);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

QString ToQtLiteral(const std::string& cp932) {
  QString s = ToQt(cp932);
  s.replace(QChar('&'), QStringLiteral("&&"));
  return s;
}

QFont ToQFont(const dialog::Font& font) {
  QFont f(ToQt(font.face));
  if (font.height > 0) f.setPixelSize(font.height);
  f.setBold(font.bold);
  return f;
}

void InstallFontSubstitutes(const std::string& cp932Face) {
  const QString face = ToQt(cp932Face);
  // The proportional gothic faces first: they are closest in width.
  const QStringList wanted{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                           QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
  const QStringList have = QFont::substitutes(face);
  QStringList missing;
  for (const QString& w : wanted)
    if (!have.contains(w)) missing << w;
  if (!missing.isEmpty()) QFont::insertSubstitutions(face, missing);
}

}  // namespace velko::qt
