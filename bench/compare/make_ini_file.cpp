// Writes an INI file of about the given number of lines: sections of fifty
// keys, half of them Shift-JIS, values with double-byte characters, CR LF.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LINES FILE\n", argv[0]);
    return 2;
  }
  const long lines = std::atol(argv[1]);
  const std::string patient = "\x8a\xb3\x8e\xd2\x94\xd4\x8d\x86";   // 患者番号
  const std::string display = "\x95\x5c\x8e\xa6\x95\xfb\x8c\xfc";   // 表示方向
  std::string text;
  long written = 0;
  for (long s = 0; written < lines; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n";
    ++written;
    for (int k = 0; k < 50 && written < lines; ++k, ++written) {
      text += (k % 2 ? patient : std::string("Item")) + std::to_string(k);
      text += "=594,12,1,8,1," + display + std::to_string(s % 1000) + "\r\n";
    }
    if (written < lines) {
      text += "\r\n";
      ++written;
    }
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
