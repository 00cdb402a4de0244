#pragma once
// Checks of Windows-style file names and matching of names against '*' and '?' patterns.

int IsLegalDOSFnChar(int c);
int IsDOSFnWildcard(int c);
// 1 when the path is a legal name (wildcards only in its last component); gives that component.
int IsLegalDOSFn(const char* path, const char** lastComponent);
// 1 when the name matches the pattern, ignoring case. A trailing ".*" also matches a name
// without an extension, so "*.*" matches every name.
int TestFilename(const char* name, const char* pattern);
