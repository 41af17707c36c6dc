kestel_test(test_menus_itemuse menus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemUseTest.cpp
  DEPS kestel_engine)

kestel_test(test_menus menus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EquipTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ShopTest.cpp
  DEPS kestel_engine)
