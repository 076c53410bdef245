#pragma once

// The main window's menu and its command states, written once: the GUI builds its menu bar
// from kMainMenu and mirrors MainMenuModel after every change.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace velmora {

/// What a menu entry is.
enum class MenuKind {
    Submenu,
    Command,
    /// A command with a tick mark ("Фильтрация...": the filter bar is shown).
    CheckCommand,
    /// A radio item that nothing ever checks, so it shows no mark.
    RadioCommand,
    /// A command that is never shown.
    HiddenCommand,
    Separator,
};

/// One entry of the main menu.
struct MenuItem {
    /// The control name ("N16"); a command runs the main window's handler of that name with
    /// "Click" after it (N16Click).
    std::string_view name;
    /// UTF-8; empty for a separator.
    std::string_view caption;
    /// The submenu it is in; empty for a top-level menu.
    std::string_view parent;
    MenuKind kind;
    /// Enabled at start-up.
    bool enabled;
};

/// The main menu in display order.
inline constexpr std::array<MenuItem, 32> kMainMenu = {{
    {"N1", "База телефонных звонков", "", MenuKind::Submenu, true},
    {"N2", "Создать...", "N1", MenuKind::RadioCommand, true},
    {"N3", "Открыть...", "N1", MenuKind::Command, true},
    {"N16", "Обновить...", "N1", MenuKind::Command, false},
    {"N17", "Обновить из...", "N1", MenuKind::Command, false},
    {"N4", "Закрыть...", "N1", MenuKind::Command, false},
    {"N7", "Выход", "N1", MenuKind::Command, true},
    {"N8", "Шаблоны баз данных", "", MenuKind::Submenu, true},
    {"N9", "Создать новый шаблон...", "N8", MenuKind::Command, true},
    {"N13", "Редактировать шаблон...", "N8", MenuKind::Command, true},
    {"N5", "Вспомогательные таблицы", "", MenuKind::Submenu, true},
    {"N6", "Создать...", "N5", MenuKind::Command, true},
    {"N10", "Редактировать...", "N5", MenuKind::Command, true},
    {"N12", "Привязать...", "N5", MenuKind::Command, false},
    {"N11", "Отменить привязку...", "N5", MenuKind::Command, false},
    {"N14", "Дополнительные средства", "", MenuKind::Submenu, true},
    {"N15", "Фильтрация...", "N14", MenuKind::CheckCommand, false},
    {"N18", "Сохранить параметры фильтрации...", "N14", MenuKind::Command, false},
    {"N19", "Загрузить параметры фильтрации...", "N14", MenuKind::Command, false},
    {"N23", "", "N14", MenuKind::Separator, true},
    {"N24", "Тарификация...", "N14", MenuKind::Submenu, true},
    {"N26", "Импорт таблицы телефонных кодов...", "N24", MenuKind::Command, true},
    {"N29", "Таблица зон и тел. кодов...", "N24", MenuKind::Command, true},
    {"N27", "Таблица зон и коофициентов...", "N24", MenuKind::Command, true},
    {"N28", "Междугородние и международные префиксы...", "N24", MenuKind::Command, true},
    {"N25", "Стоимость местного звонка...", "N24", MenuKind::Command, true},
    {"N30", "Провести тарификацию...", "N24", MenuKind::Command, false},
    {"N20", "Отчет", "", MenuKind::Submenu, false},
    {"N21", "Сгенерировать отчет...", "N20", MenuKind::Command, true},
    {"N31", "Сводка...", "N20", MenuKind::Command, true},
    {"N22", "Печать...", "N20", MenuKind::HiddenCommand, false},
    {"CSV1", "Импорт в CSV...", "N20", MenuKind::Command, true},
}};

/// The main window's command states: which menu items are enabled and whether the filter bar
/// is shown (the tick of "Фильтрация..."). Starts as kMainMenu says, the bar hidden.
class MainMenuModel {
public:
    MainMenuModel();

    /// Whether the item called `name` is enabled; false for a name not in the menu.
    bool isEnabled(std::string_view name) const;
    /// Whether the item carries its tick mark (only "Фильтрация..." can).
    bool isChecked(std::string_view name) const;
    /// Whether the filter bar is shown.
    bool filterBarShown() const { return m_filterBarShown; }

    /// A call database was created or opened.
    void enterDatabaseOpen();
    /// The call database was closed; a shown filter bar is hidden.
    void enterNoDatabase();
    /// The filter bar was shown or hidden.
    void setFilterBarShown(bool shown);
    /// A binding was made, or one was removed and `anyBound` says whether others are left.
    void setBindingsState(bool anyBound);

private:
    void enable(std::initializer_list<std::string_view> names, bool on);

    std::array<bool, kMainMenu.size()> m_enabled{};
    bool m_filterBarShown = false;
};

}  // namespace velmora
