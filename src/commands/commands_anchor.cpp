namespace velmora { void commandsAnchor() {} }
