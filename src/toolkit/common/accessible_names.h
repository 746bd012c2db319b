#pragma once
// The names assistive tools read for the lists, the same on every toolkit:
// a list is named by the label that names it on the screen, else by its
// page; lists on pages of one name add the name of the top tab they are on.
#include <string>
#include <utility>
#include <vector>

namespace velko::toolkit {

class FormCore;
class Node;

// The name of each list, in the order given (code page 932).
std::vector<std::string> ListNames(const FormCore& form, const std::vector<const Node*>& lists);
// Every list of the form made so far, with its name.
std::vector<std::pair<Node*, std::string>> NamedLists(const FormCore& form);

}  // namespace velko::toolkit
