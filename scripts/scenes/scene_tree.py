"""Finding objects in a scene document being built: the one walk every
scene script uses, so a missing object fails the same way everywhere."""


def find(objects, path):
    """The object at "a/b/c" below a list of top-level objects (a scene's
    "objects"); the first of each name, as the engine's path lookup finds it.
    Raises KeyError naming the whole path and the part that is missing."""
    level, found = objects, None
    for n in path.split("/"):
        found = next((o for o in level if o.get("name") == n), None)
        if found is None:
            raise KeyError("no object %r in the scene (missing %r)" % (path, n))
        level = found.get("children", [])
    return found
