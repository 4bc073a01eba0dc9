#pragma once
// cashpatch's main block: the singletons of its window generation and the
// library's date format. Runs once at load, after the unit initializations;
// shows nothing and touches no database.

namespace cashpatch {

void InicializaBiblioteca();

}  // namespace cashpatch
