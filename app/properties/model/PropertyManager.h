#pragma once

#include "properties/model/IProperty.h"
#include "properties/model/PropertyObject.h"

#include <optional>
#include <string>

namespace quantelo {

// Turns a live property list into stored values and back, and keeps three
// layers for every kind of holder: factory defaults ("GeneralProperties"), the
// user's defaults ("UserProperties") and the values one holder instance keeps
// in its own record. A holder's file is "Properties" + holderClassName() +
// ".json", one object whose member `key` holds a PropertyObject. Main thread.
//
// The application root owns the run's manager and hands it to the panels (in
// their context), the settings, the stored logins and the sounds. It keeps
// nothing between calls but the files it reads and writes, so a holder made
// without one (a test's panel, a dialog on its own) uses a plain one of its own.
class PropertyManager {
public:
    PropertyManager() = default;
    virtual ~PropertyManager() = default;

    // The member of every settings file this manager writes and reads.
    std::string key = "propertyObject";

    // Files the live properties into `object` (the live objects themselves),
    // with nested objects for groups and check lists; entries of keys the list
    // does not produce stay. Answers whether anything was stored.
    virtual bool makePropertyObject(const DynPropertyList& properties, PropertyObject& object);
    // Writes the text of the object a plain manager's makePropertyObject
    // makes of `properties` alone, as its toJson().dump() would, without
    // building it (each property writes its own text).
    static void writePropertyObjectText(const DynPropertyList& properties, JsonTextWriter& out);

    // Copies stored values into the live properties (copyValue, with
    // copyingRightNow set), descending into groups and check lists; with
    // onlyColumnGroup only the column group's own properties, without descent.
    virtual void applyPropertyObject(const PropertyObject& object, const DynPropertyList& properties,
                                     bool onlyColumnGroup);

    // Merges the properties into the object stored in folder/fileName and
    // writes the file pretty-printed. A file that did not decode is kept beside
    // the new one as "<file>.bad", or the next free "<file>.N.bad".
    virtual void saveProperties(const DynPropertyList& properties, const std::string& folder,
                                const std::string& fileName);

    // Applies factory defaults, user defaults and then `instanceObject` to the
    // holder's properties. The first time for a holder class (no factory file
    // in the folder or the bundle) the current values become the factory file,
    // and then the instance object is applied. Calls propertiesWillLoad before
    // and propertiesDidLoad after.
    void restoreProperties(IProperty& holder, const PropertyObject* instanceObject);
    // Moves the holder's stored files (the factory copy and the user's) that
    // are there but do not decode aside, as "<file>.bad" (keepJsonFileAside),
    // as every store keeps what it cannot read: the defaults then serve, and
    // no later save writes over what they held. For the holders restored once
    // a run (the hot keys), before their restore.
    void keepUndecodableFiles(const IProperty& holder);

    // While one lives, restores on this thread make the settings folders and
    // compare each class file's stamp with the kept read once: for restoring
    // many holders together (a pane's drawings). A file changed from outside
    // meanwhile is seen by the next batch; a save drops the kept read at once.
    class RestoreBatch {
    public:
        RestoreBatch();
        ~RestoreBatch();
        RestoreBatch(const RestoreBatch&) = delete;
        RestoreBatch& operator=(const RestoreBatch&) = delete;
    };

    // Saves the holder's current values as its user defaults (or into `folder`).
    void setAsDefault(IProperty& holder, const std::optional<std::string>& folder = std::nullopt);

    // Applies the user defaults (when stored, unless factoryOnly), else the
    // factory defaults.
    void resetProperties(IProperty& holder, bool factoryOnly, bool onlyColumnGroup);

private:
    std::optional<PropertyObject> storedObject(const std::string& folder, const std::string& fileName) const;
};

} // namespace quantelo
