/*
 * Looks a component up by exact name in declaration order, so the first of any duplicates is
 * returned.
 */
#include "form_schema.h"

#include <string>

namespace st::desc {

const Component& Form::Find(std::string_view componentName) const {
  for (const auto& c : components) {
    if (c.name == componentName) return c;
  }
  throw UnknownComponent("no component " + std::string(componentName) + " in " +
                         std::string(name));
}

}  // namespace st::desc
