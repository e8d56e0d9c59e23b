// The program of a link check: it only has to link. Every object of one
// folder's library is taken whole, so a symbol that folder needs from a folder
// above it is left undefined and the link fails.
int main() { return 0; }
