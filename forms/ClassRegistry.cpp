/*
 * Maps class names to their ClassInfo; the table is built on first use with three built-in
 * controls already in it, and both functions reach it through Registry().
 */
#include "ClassRegistry.h"

#include <map>
#include <string>

#include "Button.h"
#include "Edit.h"
#include "Label.h"
#include "ProcessWide.h"
#include "Text.h"

namespace forms {
namespace {

std::map<std::wstring, const ClassInfo*, NameLess>& Registry() {
  static ProcessWide<std::map<std::wstring, const ClassInfo*, NameLess>> registry(
      std::initializer_list<std::pair<const std::wstring, const ClassInfo*>>{
          {TButton::StaticClass.name, &TButton::StaticClass},
          {TEdit::StaticClass.name, &TEdit::StaticClass},
          {TLabel::StaticClass.name, &TLabel::StaticClass},
      });
  return *registry;
}

}  // namespace

// Registering a name already present replaces its entry, built-in ones included. Only the address
// is stored, so the ClassInfo must outlive the table.
void RegisterComponentClass(const ClassInfo& type) { Registry()[type.name] = &type; }

const ClassInfo* FindComponentClass(std::wstring_view name) {
  const auto& registry = Registry();
  const auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

}  // namespace forms
