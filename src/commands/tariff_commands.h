#pragma once

#include <string>
#include <string_view>

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "commands/windows.h"
#include "platform/prompts.h"
#include "tariff/pricing_run.h"

namespace velmora {

/// "Провести тарификацию...": prices every call the filter shows from the prefix list, the
/// phone code cache and the local call cost (see priceTable). The call table is writable only
/// during the run and read-only and shown again after it, also when the run fails; the
/// progress bar runs from 0 and is back at 0 at the end. Calls whose duration could not be
/// read are counted in a message at the end. A run that fails part-way throws
/// PricingInterrupted, which says how far it got; the prices written before stay.
PricingResult priceCalls(AppState& state, Prompts& prompts, MainView& view);

/// "Таблица зон и тел. кодов...": the zones and codes viewer over the phone code table, which
/// is read-only while the viewer is shown and in the mode it had before afterwards.
void viewPhoneCodes(AppState& state, Windows& windows);

/// "Стоимость местного звонка...": the local call cost dialog over the current cost; what its
/// "ОК" takes becomes the local call cost.
void editLocalCallCost(AppState& state, Windows& windows);

/// The local call cost from a text, read as the local call cost dialog's "ОК" reads it (the
/// decimal separator of the system formats). False, after the dialog's message, when the
/// text is empty or not a number; the cost then stays as it was.
bool setLocalCallCost(AppState& state, const std::string& text, Prompts& prompts);

/// The prefix dialog's "OK" over the prefixes of `list`, written as the prefix file holds
/// them (cp1251, each prefix followed by ";": "8;810;"). False, after a message, when the
/// list is refused or cannot be saved.
bool setPrefixList(AppState& state, std::string_view list, Prompts& prompts);

}  // namespace velmora
