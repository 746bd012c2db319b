#include "toolkit/qt/qt_text.h"

#include <QFontDatabase>
#include <QHash>
#include <QSet>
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

namespace {

// The families to ask Qt for, per face, as the last InstallFontSubstitutes
// found them installed.
QHash<QString, QStringList>& ResolvedFaces() {
  static QHash<QString, QStringList> faces;
  return faces;
}

}  // namespace

QFont ToQFont(const dialog::Font& font) {
  const QString face = ToQt(font.face);
  QFont f(face);
  if (const auto it = ResolvedFaces().constFind(face); it != ResolvedFaces().constEnd()) f.setFamilies(*it);
  if (font.height > 0) f.setPixelSize(font.height);
  f.setBold(font.bold);
  // Unhinted outlines: the light hinting most desktops ask for runs
  // FreeType's auto-hinter on every glyph, and the Japanese faces' own hints
  // run its bytecode interpreter on every glyph, twice (for the advance, then
  // for the picture). Either is the larger part of loading a glyph, and the
  // dialog's first paint loads hundreds; at these sizes the texts differ by
  // less than a pixel's shade.
  f.setHintingPreference(QFont::PreferNoHinting);
  // Code page 932 holds no script that needs OpenType shaping (no combining
  // marks, nothing written right to left): the glyphs come straight from the
  // face's character map, which draws the dialog's texts pixel for pixel as
  // shaping them does, at a fraction of the cost. Qt still shapes a script
  // that needs it.
  f.setStyleStrategy(QFont::PreferNoShaping);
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

  // A face that is not installed is not asked for at all: Qt would first
  // have fontconfig sort every font for a fallback before it tries the
  // substitutes. The substitute is asked for alone: any further family makes
  // Qt have fontconfig sort every font for each size and weight when it
  // loads the face, where with one family it asks only once a character is
  // missing from it. The names are looked up in the installed families as
  // they are: QFontDatabase::hasFamily first has fontconfig resolve each
  // name as an alias, a pass over all its rules.
  QSet<QString> installed;
  for (const QString& f : QFontDatabase::families()) installed.insert(f.toCaseFolded());
  QStringList families{face};
  if (!installed.contains(face.toCaseFolded())) {
    for (const QString& s : QFont::substitutes(face)) {
      if (installed.contains(s.toCaseFolded())) {
        families = QStringList{s};
        break;
      }
    }
  }
  ResolvedFaces().insert(face, families);
}

}  // namespace velko::qt
