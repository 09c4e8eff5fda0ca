// Undo and redo of everything that changes the object. Changes are recorded around the places
// where they start (the command dispatch, chunk operations, loads and joins, submitted edits):
// the object is copied before, compared after, and kept as one step when it differs. A command
// added to the command table is covered without doing anything; only items that never touch
// the object are listed here, so that they cost no copy.
#pragma once

#include <string>

#include "menu/menu_states.h"

struct Workbench;

// Items whose commands leave the vertices and faces alone (view, light, texture and save
// settings, marks, modes that only change what is drawn). No copy is taken around them.
bool ItemLeavesObjectAlone(int item);

// True while the object is a generated one (Bezier, spline, shatter, morph or sphere scene)
// that the frame rebuilds on its own: such objects are not recorded, and undo and redo wait
// until the mode is left. (A sketched object is built only by its strokes, each one a step.)
bool GeneratedObjectShown(const MenuStates& menu);

// The item's caption on one line ("merge vertices", "chunk or triangle operations").
std::string ItemLabel(int item);

// Marks the start and end of something that may change the object. The outermost pair records
// one step named `label` if the object differs afterwards (and drops the redo steps). With
// `copy` false nothing is recorded; the pair only notes whether a generated object is shown.
void BeginObjectChange(Workbench& wb, bool copy = true);
void EndObjectChange(Workbench& wb, const std::string& label);

// The pair as a scope.
class ObjectChange {
 public:
  ObjectChange(Workbench& wb, std::string label, bool copy = true)
      : wb_(wb), label_(std::move(label)) {
    BeginObjectChange(wb_, copy);
  }
  ~ObjectChange() { EndObjectChange(wb_, label_); }
  ObjectChange(const ObjectChange&) = delete;
  ObjectChange& operator=(const ObjectChange&) = delete;

 private:
  Workbench& wb_;
  std::string label_;
};

// Ctrl+Z: puts the object back as it was before the last recorded change and says so in the
// status strip ("Undone: merge vertices"). False when there is nothing to undo.
bool UndoObjectChange(Workbench& wb);
// Ctrl+Shift+Z or Ctrl+Y: makes the last undone change again ("Redone: merge vertices").
bool RedoObjectChange(Workbench& wb);

// Drops the oldest steps until both lists fit the byte and step limits.
void TrimHistory(Workbench& wb);
