// The constant reference content: the two sub-menus and the two topics on the main menu.
#pragma once

#include "library/PageModel.h"

namespace zarnobel::library {

extern const SubMenu SuppliesMenu;
extern const SubMenu EquipmentMenu;
extern const Topic BeerStylesTopic;
extern const Topic SupplySourcesTopic;

}  // namespace zarnobel::library
