#pragma once
// Qt's messages during one call. The host's log stays free of Qt's debug
// output and warnings; critical and fatal messages still reach standard
// error, so that Qt never ends the host without a word.
#include <QtGlobal>

namespace velko::lib {

class QtMessagesToHost {
 public:
  QtMessagesToHost();
  ~QtMessagesToHost();
  QtMessagesToHost(const QtMessagesToHost&) = delete;
  QtMessagesToHost& operator=(const QtMessagesToHost&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace velko::lib
