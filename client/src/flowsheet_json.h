// The structured flowsheet built from the recorded data-extraction calls:
// streams, utilities, plain blocks, exchangers, columns (with their columns
// and stages) and connectors, each object once under its full name with the
// simulator id it was given. The layout is described in docs/flowsheet-json.md.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/com.h"

namespace qvclient {

class FlowsheetBuilder {
public:
    // Takes one recorded call {"dispid", "kind", "name", "args"[, "result"]}.
    // Gets and calls outside the protocol change nothing.
    void Add(const Json& record);
    Json Result() const;

    // How a call's arguments are filed; public for the table in the source.
    enum class Owner { Flowsheet, Block, Stream, Utility };
    enum class Category { None, Column, Exchanger, Energy };

private:
    // Objects of one kind in the order they were first named.
    struct Objects {
        std::vector<Json> items;
        std::vector<bool> registered;
        std::vector<Category> categories;
        std::map<std::string, std::size_t> index;
        // Other names of an object: a connector's stream calls name it by its port.
        std::map<std::string, std::size_t> aliases;
        std::size_t Find(const Json& name);
    };
    Objects& Of(Owner owner);

    Json flowsheet_ = Json::object();
    Objects blocks_, streams_, utilities_;
};

}  // namespace qvclient
