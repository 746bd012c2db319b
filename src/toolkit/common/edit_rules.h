#pragma once
// What the rename editor of every toolkit says when a person types a text.

namespace velko::toolkit {

// The warning box for a typed character code page 932 cannot hold; the
// editor keeps the text it had.
void ShowUnencodableInput();

}  // namespace velko::toolkit
