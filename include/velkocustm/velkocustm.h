/*
 * VelkoCustmLib: the customisation dialog of the image viewer's property
 * pages and directory lists. A host loads the library, calls
 * CustomizeVelkoDisp with its window and three INI file names (in the
 * current directory, code page 932 contents) and reads the files afterwards.
 */
#ifndef VELKOCUSTM_VELKOCUSTM_H
#define VELKOCUSTM_VELKOCUSTM_H

#include <stdint.h>

/* The standard calling convention of the 32-bit Windows build; nothing elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define VELKO_STDCALL __stdcall
#else
#define VELKO_STDCALL
#endif

#if defined(VELKO_BUILDING_LIBRARY)
#if defined(_WIN32)
#define VELKO_API __declspec(dllexport)
#else
#define VELKO_API __attribute__((visibility("default")))
#endif
#else
#if defined(_WIN32)
#define VELKO_API __declspec(dllimport)
#else
#define VELKO_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the 7 characters "1.9.2.2" into buffer, without a terminating zero.
 * buffer must hold at least 7 bytes; a null buffer is left alone. */
VELKO_API void VELKO_STDCALL GetVersionNo(char* buffer);

/* Shows the customisation dialog modally and returns when it is closed.
 * window:    the host's native window (an X11 window id here), 0 for none;
 * propIni:   name of the property INI file;
 * unusedIni: name of the unused-items INI file;
 * dirIni:    name of the directory INI file.
 * Names are zero-terminated, in the current directory; a null name is an
 * empty name. Nothing is returned and nothing is thrown: the settings reach
 * the host through the files. Call it from the host's user-interface thread,
 * never while a dialog of this library is open. On Linux, calls from other
 * threads wait for each other; without a Qt application of the host, a
 * first call from a thread other than main starts the one thread of the
 * library's own that shows every later dialog. A host with a QApplication
 * calls from its thread; a call from any other returns with one line on
 * standard error. */
VELKO_API void VELKO_STDCALL CustomizeVelkoDisp(uint32_t window, const char* propIni, const char* unusedIni,
                                                const char* dirIni);

/* The functions' types, for hosts that look them up with dlsym. */
typedef void(VELKO_STDCALL* VelkoGetVersionNoFn)(char* buffer);
typedef void(VELKO_STDCALL* VelkoCustomizeVelkoDispFn)(uint32_t window, const char* propIni,
                                                       const char* unusedIni, const char* dirIni);

#ifdef __cplusplus
}
#endif

#endif /* VELKOCUSTM_VELKOCUSTM_H */
