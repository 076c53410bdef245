namespace velmora { void guiAnchor() {} }
