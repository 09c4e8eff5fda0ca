#include "menu/dispatch.h"

#include "menu/commands.h"
#include "menu/menu_panel.h"
#include "menu/undo.h"
#include "menu/workbench.h"

void Dispatch(Workbench& wb) {
  uint16_t& selection = wb.menuUi.selection;
  if (selection == 0 || (selection & kPopupOpen)) return;
  const int item = selection & kSelectionItemMask;
  const MenuCommand command = item <= kMenuItemCount ? kMenuCommands[item] : nullptr;
  if (command) {
    DispatchSnapshot before;
    before.vertexCount = wb.mesh.vertexCount;
    before.faceCount = wb.mesh.faceCount;
    before.states = wb.menu;
    // Any command may change the object; it becomes one undo step under the item's name.
    ObjectChange change(wb, ItemLabel(item), !ItemLeavesObjectAlone(item));
    command(wb, before);
  }
  selection = 0;
}
