#pragma once

namespace quantelo {

// Where a panel is docked against a pane: into it (fullScreen), beside it on
// one of its four edges, or nowhere (exit).
enum class WindowEdge : int { fullScreen = 0, up = 1, right = 2, bottom = 3, left = 4, exit = 5 };

} // namespace quantelo
