// Carrier of a shared precompiled header (each target that makes one compiles this empty file).
