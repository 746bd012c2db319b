// The cycle with QSettings in IniFormat: load, read every key, change one and
// add one key per section, save. QSettings reads the file as UTF-8, not
// Shift-JIS; the work it does is the same.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
  qsizetype total = 0;
  for (const QString& group : settings.childGroups()) {
    settings.beginGroup(group);
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) total += settings.value(key).toString().size();
    if (!keys.isEmpty()) settings.setValue(keys.front(), QStringLiteral("1,2,3"));
    settings.setValue(QStringLiteral("Added"), QStringLiteral("1"));
    settings.endGroup();
  }
  settings.sync();
  if (settings.status() != QSettings::NoError) return 1;
  std::printf("%lld\n", static_cast<long long>(total));
  return 0;
}
