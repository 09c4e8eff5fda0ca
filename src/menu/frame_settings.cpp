#include "menu/frame_settings.h"

ViewTurnSettings ViewTurnSettingsOf(const MenuStates& menu) {
  constexpr uint8_t kAxleCustom = 3, kRun = 1, kEditOff = 0, kSplineOff = 0;
  ViewTurnSettings turn;
  turn.followDrag = menu[ItemSplineObject] != kSplineOff || menu[ItemRotaryAxle] == kAxleCustom;
  turn.turning = menu[ItemRunStop] == kRun && menu[ItemEditMesh] == kEditOff;
  turn.rotaryAxle = menu[ItemRotaryAxle];
  return turn;
}

PartEditSettings PartEditSettingsOf(const MenuStates& menu) {
  PartEditSettings s;
  s.choosePartToEdit = menu[ItemChoosePartToEdit];
  s.chooseDeformation = menu[ItemChooseDeformation];
  s.factorTolerance = menu[ItemFactorTolerance];
  s.factorDisplacement = menu[ItemFactorDisplacement];
  s.editMesh = menu[ItemEditMesh];
  s.stickedEdit = menu[ItemStickedEdit];
  s.selectBezierObject = menu[ItemSelectBezierObject];
  s.setTesselateArea = menu[ItemSetTesselateArea];
  return s;
}
