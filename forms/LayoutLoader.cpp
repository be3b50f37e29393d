/*
 * Turns a parsed layout into live components inside a form. LoadFormLayout keeps parsed layouts by
 * class name and hands one to ApplyLayout, whose short-lived Loader walks the blocks in file
 * order, building each component, hanging it on its holder and setting its properties. Setters
 * call back into the Loader through LoadContext, and work that depends on later blocks is queued
 * until the last block is done. Published fields are checked after that queue has run, and Loaded
 * is called last.
 */
#include "LayoutLoader.h"

#include <windows.h>

#include <map>
#include <typeindex>
#include <vector>

#include "ClassRegistry.h"
#include "Exceptions.h"
#include "Form.h"
#include "ProcessWide.h"
#include "Properties.h"
#include "Published.h"

namespace forms {
namespace {

class Loader final : public LoadContext {
 public:
  Loader(TForm& form, const LayoutDocument& layout) : form_(form), layout_(layout), published_(form.Published()) {}

  void Run() {
    // The layout must hold at least one block, since front() has no answer for an empty list.
    const LayoutBlock& root = layout_.blocks.front();
    if (!SameName(root.type, form_.ClassName())) {
      Fail(root.line, L"the layout describes " + root.type + L", not " + std::wstring(form_.ClassName()));
    }
    form_.SetName(root.name);
    // The form goes in first, so Loaded reaches it before its controls, which follow in file
    // order.
    std::vector<TWinControl*> controls{&form_};
    ApplyProperties(form_, root);

    for (size_t i = 1; i < layout_.blocks.size(); ++i) {
      const LayoutBlock& block = layout_.blocks[i];
      const ClassInfo* type = FindComponentClass(block.type);
      if (!type || !type->construct) Fail(block.line, L"unknown component type " + block.type);

      TComponent* holder = SameName(block.parent, root.name) ? &form_ : form_.FindComponent(block.parent);
      if (!holder || !holder->InheritsFrom(TWinControl::StaticClass)) {
        Fail(block.line, block.parent + L" cannot hold controls");
      }
      // The type is compared before anything is built, because assign later casts to the field's
      // type without checking.
      const PublishedTable::Field* field = published_.FindField(block.name);
      if (field && !type->InheritsFrom(*field->type)) {
        Fail(block.line, block.name + L" is a " + type->name + L", but " + std::wstring(form_.ClassName()) +
                             L" publishes it as " + field->type->name);
      }

      Owned<TComponent> built;
      // An ELayoutError already names its line and passes unchanged; any other Exception is
      // rethrown with the block's line.
      try {
        built = BuildComponent(*type, &form_);
        built->SetName(block.name);
      } catch (const ELayoutError&) {
        throw;
      } catch (const Exception& e) {
        Fail(block.line, e.Message());
      }
      // The reference is taken before the move, after which built may no longer hold the
      // component.
      TComponent& component = *built;
      form_.InsertComponent(std::move(built));
      if (field) field->assign(form_, &component);
      if (component.InheritsFrom(TWinControl::StaticClass)) {
        auto& control = static_cast<TWinControl&>(component);
        try {
          // The cast relies on the InheritsFrom check of holder above.
          control.SetParent(static_cast<TWinControl*>(holder));
        } catch (const Exception& e) {
          Fail(block.line, e.Message());
        }
        controls.push_back(&control);
      }
      ApplyProperties(component, block);
    }

    // A queued step must not queue another: push_back could move the vector this loop is walking.
    for (const auto& fixup : fixups_) fixup();
    for (const auto& field : published_.fields) {
      if (!field.read(form_)) {
        Fail(0, L"the layout does not define " + field.name + L", which " + std::wstring(form_.ClassName()) +
                    L" publishes");
      }
    }
    for (TWinControl* control : controls) control->Loaded();
  }

  void Resolve(const LayoutValue& value, std::function<void(TComponent&)> apply) override {
    const std::wstring name = ReadName(value);
    const int line = line_;
    fixups_.push_back([this, name, line, apply = std::move(apply)] {
      TComponent* target = SameName(name, form_.Name()) ? &form_ : form_.FindComponent(name);
      if (!target) Fail(line, L"unknown component " + name);
      try {
        apply(*target);
      } catch (const Exception& e) {
        Fail(line, e.Message());
      }
    });
  }

  void AfterLoad(std::function<void()> step) override {
    // Copied now, because line_ will have moved on to later properties by the time the step runs.
    const int line = line_;
    fixups_.push_back([this, line, step = std::move(step)] {
      try {
        step();
      } catch (const Exception& e) {
        Fail(line, e.Message());
      }
    });
  }

 protected:
  std::any BindHandler(const LayoutValue& value, const std::type_info& event) override {
    const std::wstring name = ReadName(value);
    const PublishedTable::Handler* handler = published_.FindHandler(name);
    if (!handler) {
      throw ELayoutValueError(L"unknown handler " + name + L" (" + std::wstring(form_.ClassName()) +
                              L" publishes no handler of that name)");
    }
    // The event types must match exactly, or the any_cast in LoadContext::Handler would throw
    // std::bad_any_cast, which is not an Exception of the layout's kind.
    if (handler->event != std::type_index(event))
      throw ELayoutValueError(L"handler " + name + L" does not fit this event");
    return handler->bind(form_);
  }

 private:
  [[noreturn]] void Fail(int line, const std::wstring& problem) const {
    throw ELayoutError(layout_.name, line, problem);
  }

  void ApplyProperties(TComponent& component, const LayoutBlock& block) {
    const PropertyTable& table = PropertyTable::For(component.Class());
    for (const LayoutProperty& property : block.properties) {
      const PropertySetter* setter = table.Find(property.name);
      if (!setter) {
        Fail(property.line, L"unknown property " + property.name + L" of " + std::wstring(component.ClassName()));
      }
      // Set before the setter runs, because Resolve and AfterLoad read it during the call.
      line_ = property.line;
      try {
        (*setter)(component, property.value, *this);
      } catch (const ELayoutError&) {
        throw;
      } catch (const Exception& e) {
        // The property's name is put in front: a name given where ReadInt wants a number for Left
        // reads "Left: malformed value: expected a number, found a name".
        Fail(property.line, property.name + L": " + e.Message());
      }
    }
  }

  TForm& form_;
  // Held by reference, so the layout must outlive the Loader.
  const LayoutDocument& layout_;
  const PublishedTable& published_;
  std::vector<std::function<void()>> fixups_;
  int line_ = 0;
};

}  // namespace

std::string LayoutResourceText(std::wstring_view className) {
  // FindResourceW needs a terminating null, which a string_view does not promise.
  const std::wstring name(className);
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC info = FindResourceW(module, name.c_str(), L"LAYOUT");
  const HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) throw EResNotFound(L"Resource " + name + L" not found");
  // The length comes from the resource itself, as its bytes need not end in a null.
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, info));
}

void ApplyLayout(TForm& form, const LayoutDocument& layout) { Loader(form, layout).Run(); }

void LoadFormLayout(TForm& form) {
  // A layout never changes while the program runs: each is read once.
  static ProcessWide<std::map<std::wstring, LayoutDocument, NameLess>> parsed;
  const std::wstring name(form.ClassName());
  auto it = parsed->find(name);
  // If reading or parsing throws, nothing is stored and the next call tries again. Map entries
  // stay where they are, so it remains good even if another layout is added meanwhile.
  if (it == parsed->end()) it = parsed->emplace(name, ParseLayout(name, LayoutResourceText(name))).first;
  ApplyLayout(form, it->second);
}

}  // namespace forms
