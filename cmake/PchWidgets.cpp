// The one source of the library that holds the precompiled Qt Core and Widgets headers
// (cmake/BuildSpeed.cmake); it defines nothing.
