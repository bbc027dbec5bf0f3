// Most of the functions below run while the program starts: the browser compiles them all
// while the script downloads instead of one at a time on the page's main thread.
//# allFunctionsCalledOnLoad
