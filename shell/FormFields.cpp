// The form's fields by name as `print` shows them, read through the form's table.
#include "shell/FormFields.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "shell/FormState.h"

namespace {

// Each single value and record part by its whole name, and each array by its own.
struct TFieldIndex {
  std::map<std::string, std::pair<const TFormField*, std::size_t>, std::less<>> Values;
  std::map<std::string, const TFormField*, std::less<>> Arrays;
};

const TFieldIndex& Index() {
  static const TFieldIndex index = [] {
    TFieldIndex built;
    for (const TFormField& field : FormFields()) {
      if (field.Access.Indexed) built.Arrays[field.Name] = &field;
      else
        for (std::size_t part = 0; part < field.Access.Parts.size(); ++part)
          built.Values[field.Name + field.Access.Parts[part]] = {&field, part};
    }
    return built;
  }();
  return index;
}

}  // namespace

std::string FieldText(int64_t value) { return std::to_string(value); }
std::string FieldText(bool value) { return value ? "1" : "0"; }

std::string FormFieldText(const TGameForm& form, const std::string& name) {
  if (auto value = Index().Values.find(name); value != Index().Values.end())
    return value->second.first->Access.Read(form, value->second.second);
  const auto open = name.find('[');
  if (open != std::string::npos && name.back() == ']') {
    const auto array = Index().Arrays.find(name.substr(0, open));
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    if (array != Index().Arrays.end() && !digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        digits.size() < 4) {
      const std::size_t index = std::stoul(digits);
      if (index >= array->second->Access.Parts.size()) throw std::out_of_range("index out of range");
      return array->second->Access.Read(form, index);
    }
  }
  throw std::runtime_error("unknown field '" + name + "'");
}
